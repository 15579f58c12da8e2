// The bots of play/autoplayer.h on the real Level1 scene, with the
// collection a player owns when level 1 opens: the balanced bot wins most
// seeds; every bot's battle is the same for the same seed; and the bots act
// through their taps alone: the taps they gave, played as an input script
// into a battle that nobody plays, give the same battle.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>

#include "engine/input/input_script.h"
#include "engine/presentation/presentation.h"
#include "play/autoplayer.h"
#include "play/battle_play.h"
#include "play/collection_plan.h"
#include "support/battle_world.h"

using game::MatchOutcome;

namespace {

struct Played {
    play::BattleResult result;
    std::string taps;
};

// Level1 as a player who has just finished the tutorials owns it, played
// by `player`, with `taps` played into it when given.
Played playLevelOne(uint32_t seed, play::Player player, const std::string& taps = {}) {
    testing_support::BattleWorld t;
    play::own(t.prefs, play::planCollection(*t.world).front());
    play::Battle battle(*t.world, {.seed = seed, .player = player, .scene = "Level1"});
    if (!taps.empty()) engine::Presentation::of(*t.world).playScript(engine::InputScript::parse(taps, "bot-taps"));
    while (!battle.over()) battle.playFrame();
    return {battle.result(), battle.script()};
}

void expectSameBattle(const play::BattleResult& a, const play::BattleResult& b) {
    EXPECT_EQ(a.outcome, b.outcome);
    EXPECT_EQ(a.stars, b.stars);
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.secondsLeft, b.secondsLeft);
    EXPECT_EQ(a.heroDeaths, b.heroDeaths);
    EXPECT_EQ(a.enemyDeaths, b.enemyDeaths);
}

}  // namespace

TEST(Autoplay, TheBalancedBotWinsLevelOneInMostSeeds) {
    constexpr uint32_t kSeeds = 8;
    int won = 0;
    for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
        Played played = playLevelOne(seed, play::Player::Good);
        won += played.result.outcome == MatchOutcome::Won;
        EXPECT_FALSE(played.taps.empty()) << "seed " << seed;
    }
    EXPECT_GE(won, 7) << won << " of " << kSeeds;
}

TEST(Autoplay, EveryBotPlaysTheSameBattleForTheSameSeedAndOnlyThroughItsTaps) {
    for (const play::Strategy& strategy : play::strategies()) {
        SCOPED_TRACE(std::string(strategy.name));
        Played first = playLevelOne(4, strategy.player);
        Played second = playLevelOne(4, strategy.player);
        expectSameBattle(first.result, second.result);
        EXPECT_EQ(first.taps, second.taps);
        if (strategy.player == play::Player::Idle) continue;
        ASSERT_FALSE(first.taps.empty());

        Played byTaps = playLevelOne(4, play::Player::Idle, first.taps);
        expectSameBattle(first.result, byTaps.result);
    }
}

TEST(Autoplay, StrategiesAreFoundByTheirNames) {
    for (const play::Strategy& strategy : play::strategies()) {
        EXPECT_EQ(play::strategyNamed(strategy.name), strategy.player);
        EXPECT_EQ(play::strategyName(strategy.player), strategy.name);
    }
    EXPECT_FALSE(play::strategyNamed("Balanced"));
    EXPECT_FALSE(play::strategyNamed(""));
}
