// Whole Level1 battles one after the other in one world, the scene loaded
// again for each, idle and scripted players taking turns, every rule of play
// checked after every frame. Under LeakSanitizer this is also the check that
// a battle and its reload leave nothing behind.
#include <gtest/gtest.h>

#include "objectives/sugar_manager.h"
#include "engine/core/world.h"
#include "play/battle_invariants.h"
#include "play/battle_play.h"
#include "support/battle_world.h"

namespace {

constexpr int kBattles = 6;
constexpr uint32_t kFirstSeed = 21;

TEST(BattleSoak, MixedBattlesInOneWorldKeepEveryRuleToTheirEnd) {
    testing_support::BattleWorld t;
    engine::World& world = *t.world;
    bool scoreMoved = false;  // else the score rule was never put to the test
    for (int i = 0; i < kBattles; ++i) {
        const uint32_t seed = kFirstSeed + static_cast<uint32_t>(i);
        SCOPED_TRACE(testing::Message() << "battle " << i + 1 << ", seed " << seed);
        play::Battle battle(world, {.seed = seed, .player = i % 2 ? play::Player::Pickups : play::Player::Idle});
        play::BattleInvariants invariants(world);
        while (!battle.over()) {
            battle.playFrame();
            auto broken = invariants.check();
            ASSERT_TRUE(broken.empty()) << broken.front().describe();
        }
        auto* sugar = world.findComponent<game::SugarManager>();
        scoreMoved = scoreMoved || (sugar && sugar->windMill != 0);
        EXPECT_NE(battle.result().outcome, game::MatchOutcome::None) << "the battle did not end";
    }
    EXPECT_TRUE(scoreMoved);
}

}  // namespace
