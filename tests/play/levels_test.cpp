// The ten levels as two kinds of player get them, each with the collection
// that a player who has won every level before with three stars owns when
// the level opens (play/collection_plan.h): the good player
// (play/good_player.h) wins with three stars and the end panel offers Next
// but not Again; a player who never taps loses and is offered Again. The
// rules of play/battle_invariants.h hold in every frame of the good player's
// battles. And the walk itself: every level opens for that player, with a
// deck of owned heroes.
//
// ST_LEVEL_TABLE=FILE plays kTableSeeds seeds of every level with both
// players, and the good player once more with the first three heroes at
// level 1, judges nothing, and writes the measured table of docs/balance.md
// to FILE (about a minute):
//     ST_LEVEL_TABLE=/tmp/levels.md ctest --test-dir build -R LevelTable
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "objectives/end_game.h"
#include "play/battle_invariants.h"
#include "play/battle_play.h"
#include "play/collection_plan.h"
#include "progress/game_status.h"
#include "progress/level_selection.h"
#include "support/battle_world.h"

using game::MatchOutcome;

namespace {

const uint32_t kSeeds[] = {1, 2, 3};
constexpr uint32_t kTableSeeds = 16;

struct Played {
    play::BattleResult result;
    bool againShown = false;
    bool nextShown = false;
    bool nextOpen = false;  // the level after it, by the home menu's rule, once the result is in
    std::vector<std::string> broken;  // rules of the invariants, described
};

std::vector<play::Collection> plan() {
    testing_support::BattleWorld t;
    return play::planCollection(*t.world);
}

Played playLevel(int level, uint32_t seed, play::Player player, const play::Collection& collection) {
    testing_support::BattleWorld t;
    play::own(t.prefs, collection);
    play::Battle battle(*t.world, {.seed = seed, .player = player, .scene = fmt::format("Level{}", level)});
    play::BattleInvariants invariants(*t.world);
    Played played;
    while (!battle.over()) {
        battle.playFrame();
        if (player == play::Player::Good)
            for (const play::Violation& v : invariants.check()) played.broken.push_back(v.describe());
    }
    played.result = battle.result();
    const game::EndGame* end = game::EndGame::findIn(*t.world);
    engine::Entity* again = end ? end->restartButton.get() : nullptr;
    engine::Entity* next = t.world->findByName("EndPanel") ? t.world->findByName("EndPanel")->childByName("NextButton")
                                                          : nullptr;
    played.againShown = again && again->activeInHierarchy();
    played.nextShown = next && next->activeInHierarchy();
    const auto* status = t.world->findComponent<game::GameStatus>();
    played.nextOpen = status && game::LevelSelection::isUnlocked(*status, level + 1);
    return played;
}

class LevelBalance : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(LevelBalance, TheGoodPlayerWinsWithThreeStarsAndAnIdleOneLoses) {
    const int level = GetParam();
    const play::Collection collection = plan()[static_cast<size_t>(level - 1)];
    for (uint32_t seed : kSeeds) {
        SCOPED_TRACE(fmt::format("seed {}", seed));
        Played good = playLevel(level, seed, play::Player::Good, collection);
        EXPECT_EQ(good.result.outcome, MatchOutcome::Won) << "score " << good.result.score;
        EXPECT_EQ(good.result.stars, 3) << "score " << good.result.score;
        EXPECT_FALSE(good.againShown) << "a win hides the restart control";
        EXPECT_EQ(good.nextShown, good.nextOpen) << "Next only into an open level";
        EXPECT_TRUE(good.broken.empty()) << good.broken.front();

        Played idle = playLevel(level, seed, play::Player::Idle, collection);
        EXPECT_EQ(idle.result.outcome, MatchOutcome::Lost) << "score " << idle.result.score;
        EXPECT_TRUE(idle.againShown) << "a loss offers another try";
        EXPECT_EQ(idle.nextShown, idle.nextOpen) << "Next only into an open level";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelBalance, ::testing::Range(1, play::kLevels + 1),
                         [](const ::testing::TestParamInfo<int>& info) { return fmt::format("Level{}", info.param); });

TEST(CollectionPlan, EveryLevelOpensForAPlayerWhoWonEachBeforeWithThreeStarsAndTheDeckIsOwned) {
    for (const play::Collection& c : plan()) {
        SCOPED_TRACE(fmt::format("Level{}", c.level));
        EXPECT_TRUE(c.unlocked) << "player level " << c.playerLevel;
        EXPECT_GE(c.coins, 0);
        for (int id : c.deck) EXPECT_GT(c.heroLevels[static_cast<size_t>(id)], 0) << "hero " << id << " is owned";
    }
}

TEST(LevelTable, WritesTheMeasuredTable) {
    const char* path = std::getenv("ST_LEVEL_TABLE");
    if (!path) GTEST_SKIP() << "set ST_LEVEL_TABLE=FILE to measure the levels";
    const play::Collection firstThree{.heroLevels = {1, 1, 1, 0, 0, 0}, .deck = {0, 1, 2}};
    std::ofstream out(path);
    out << fmt::format("| level | heroes (levels) | good player: 3 stars | its mean win | idle player: lost | "
                       "good player, heroes 0-2 at level 1: 3 stars | its mean win |\n");
    out << "|---|---|---|---|---|---|---|\n";
    for (const play::Collection& c : plan()) {
        struct Tally {
            int threeStars = 0, lost = 0;
            double winSeconds = 0;
            void add(const play::BattleResult& r) {
                threeStars += r.stars == 3;
                lost += r.outcome == MatchOutcome::Lost;
                if (r.stars == 3) winSeconds += r.gameSeconds;
            }
            std::string meanWin() const { return threeStars ? fmt::format("{:.0f} s", winSeconds / threeStars) : "-"; }
        } good, idle, base;
        for (uint32_t seed = 1; seed <= kTableSeeds; ++seed) {
            good.add(playLevel(c.level, seed, play::Player::Good, c).result);
            idle.add(playLevel(c.level, seed, play::Player::Idle, c).result);
            base.add(playLevel(c.level, seed, play::Player::Good, firstThree).result);
        }
        std::string heroes;
        for (int id : c.deck) heroes += fmt::format("{}{} ({})", heroes.empty() ? "" : ", ", id, c.heroLevels[id]);
        out << fmt::format("| {} | {} | {}/{} | {} | {}/{} | {}/{} | {} |\n", c.level, heroes, good.threeStars,
                           kTableSeeds, good.meanWin(), idle.lost, kTableSeeds, base.threeStars, kTableSeeds,
                           base.meanWin());
    }
}
