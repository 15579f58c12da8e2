// The battle's countdown (assets/templates/ui/MatchTimer.json) in the match
// end scene of tests/data/matchend/: its m:ss display, its ticks of one game
// second, the end panel at 0 and the RushTime sound at 30 seconds left.
#include <gtest/gtest.h>

#include <string>

#include "objectives/end_game.h"
#include "objectives/timer_countdown.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/data/scene_manager.h"
#include "engine/ui/ui_text.h"
#include "engine/core/world.h"
#include "support/test_world.h"

namespace {

// The match end scene needs something to read a score from.
struct ZeroScore : engine::Component, game::GameScoreSource {
    float currentGameScore() const override { return 0; }
};
void registerScore(engine::Registry& registry) { registry.component<ZeroScore>("ScoreStub"); }

struct Countdown : ::testing::Test {
    // Loads the scene and sets the time left before the countdown's start hook.
    game::TimerCountdown& open(int secondsLeft) {
        t.world->scenes().loadNow(ST_TEST_DATA "/matchend/MatchEnd.json");
        auto& timer = *t.world->findComponent<game::TimerCountdown>();
        timer.secondsLeft = secondsLeft;
        t.run(1);
        return timer;
    }
    std::string shown() { return t.world->findByName("Display")->getComponent<engine::UIText>()->text; }
    bool panelOpen() {
        const game::EndGame* end = game::EndGame::findIn(*t.world);
        return end && end->entity().activeInHierarchy();
    }

    testing_support::TestWorld t{ST_ASSETS_DIR, registerScore};
};

}  // namespace

TEST_F(Countdown, StartsAt1_45WhateverIsLeftThenShowsEachTickAsMinutesAndSeconds) {
    struct Case {
        int secondsLeft;
        std::string afterOneTick;
    };
    const Case cases[] = {{105, "1:44"}, {10, "0:09"}, {61, "1:00"}, {60, "0:59"}, {130, "2:09"}, {1, "0:00"}};
    for (const Case& c : cases) {
        open(c.secondsLeft);
        EXPECT_EQ(shown(), "1:45") << c.secondsLeft << " s left";
        t.runSeconds(0.95);
        EXPECT_EQ(shown(), "1:45") << "a tick takes a whole second";
        t.runSeconds(0.1);
        EXPECT_EQ(shown(), c.afterOneTick) << c.secondsLeft << " s left";
    }
}

TEST_F(Countdown, StandsStillAtTimeScaleZeroAndOpensTheEndPanelAfterShowing0_00) {
    game::TimerCountdown& timer = open(3);
    t.runSeconds(1.05);
    t.world->clock().setTimeScale(0);
    t.runSeconds(5);
    EXPECT_EQ(timer.secondsLeft, 2);
    EXPECT_EQ(shown(), "0:02");
    t.world->clock().setTimeScale(1);
    for (int frame = 0; frame < 200 && shown() != "0:00"; ++frame) t.run(1);
    ASSERT_EQ(shown(), "0:00");
    EXPECT_FALSE(panelOpen()) << "the panel opens a frame after the last tick";
    t.run(1);
    EXPECT_TRUE(panelOpen());
    t.run(1);
    EXPECT_EQ(t.world->clock().timeScale(), 0.0f) << "the panel's evaluation has frozen the game";
}

TEST_F(Countdown, RushTimeSoundsOnceAtThirtySecondsLeftWithoutAManagerItIsOneLogLine) {
    open(32);
    engine::LogCapture log;
    t.runSeconds(4);
    EXPECT_EQ(log.count(engine::LogLevel::Error, "No SoundManager to play RushTime"), 1u) << log.joined();
}
