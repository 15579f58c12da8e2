// The step that waits for the shared sugar score, in the first tutorial
// scene of assets/ (its sweet step and its enemy's step, one after the
// other) and in a small scene without sugar: which changes of the score
// complete a step and which count for nothing.
#include <gtest/gtest.h>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "objectives/sugar_manager.h"
#include "support/test_world.h"
#include "tutorials/tutorial.h"
#include "tutorials/tutorial_manager.h"
#include "tutorials/tutorial_player.h"
#include "units/health.h"

namespace {

// The step numbers of assets/scenes/Tutorial1.1.json.
constexpr int kWalkToTheGoal = 1, kTakeASweet = 2, kEnemiesTakeSugar = 3, kMoreSugarWins = 4;

struct ScoreStep : ::testing::Test {
    ScoreStep() { player.open("Tutorial1.1"); }
    game::TutorialManager& manager() const { return *game::TutorialManager::Instance(player.world); }
    int current() const { return manager().CurrentTutorial() ? manager().CurrentTutorial()->Id() : -1; }
    // A sweet taken, as the pickups report it.
    void scoreChanges(int by) {
        player.world.findComponent<game::SugarManager>()->score(by);
        player.t.run(2);
    }

    testing_support::TutorialPlayer player;
};

}  // namespace

TEST_F(ScoreStep, AChangeBeforeTheStepIsCurrentCountsForNothing) {
    manager().SetNextTutorial(kWalkToTheGoal);
    scoreChanges(5);
    manager().CompletedTutorial();
    player.t.runSeconds(1);
    EXPECT_EQ(current(), kTakeASweet) << "the sweet step waits for a sweet of its own";
    EXPECT_TRUE(player.shown("HintSweet"));
    scoreChanges(10);
    EXPECT_EQ(current(), kEnemiesTakeSugar);
    EXPECT_FALSE(player.shown("HintSweet")) << "the step hides its hand when it completes";
}

TEST_F(ScoreStep, OneChangeCompletesOneStepEvenWithAScoreStepNext) {
    const struct {
        int from;
        int by;
        int then;
    } cases[] = {
        {kTakeASweet, 10, kEnemiesTakeSugar},
        {kEnemiesTakeSugar, -20, kMoreSugarWins},
        // The hero beat the enemy to its sweet: the step goes on all the same, not stuck.
        {kEnemiesTakeSugar, 20, kMoreSugarWins},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        manager().SetNextTutorial(c.from);
        scoreChanges(c.by);
        EXPECT_EQ(current(), c.then);
    }
    scoreChanges(5);
    EXPECT_EQ(current(), kMoreSugarWins) << "after the score steps the score moves no step";
}

// Made current at the scene's start, the hero stands by the enemy's way and
// fights it: a player can do the same by walking the hero there.
TEST_F(ScoreStep, TheEnemysStepShowsItsSweetAndSendsItsEnemyOntoItEvenUnderAttack) {
    EXPECT_FALSE(player.shown("EnemyTurn"));
    manager().SetNextTutorial(kEnemiesTakeSugar);
    ASSERT_TRUE(player.shown("EnemyTurn/Thief"));
    const engine::Vec2 start = player.at("EnemyTurn/Thief").position().xy();
    const engine::Vec2 sweet = player.at("EnemyTurn/Sweet").position().xy();
    player.t.runSeconds(1);
    const engine::Vec2 after = player.at("EnemyTurn/Thief").position().xy();
    EXPECT_LT((after - sweet).magnitude(), (start - sweet).magnitude() - 0.5f) << "on its way to the sweet";
    ASSERT_TRUE(player.runUntil([&] { return current() == kMoreSugarWins; }, 8));
    EXPECT_EQ(player.world.findComponent<game::SugarManager>()->windMill, -20);
    const auto* health = engine::componentOf<game::Health>(player.at("EnemyTurn/Thief").ref(), engine::Search::InChildren);
    ASSERT_NE(health, nullptr);
    EXPECT_LT(health->GetCurrentHealth(), health->GetMaxHealth()) << "the hero fought it on its way";
}

TEST(ScoreStepWithoutSugar, SaysSoNamingTheStep) {
    testing_support::TestWorld t;
    engine::LogCapture log;
    t.world->scenes().loadNow(ST_TEST_DATA "/tutorials/ScoreWithoutSugar.json");
    t.run(1);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error,
                             "Tutorial_Score on TakeASweet: no SugarManager in the scene; the step cannot complete"))
        << log.joined();
}
