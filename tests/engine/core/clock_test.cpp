/*
 * Feeds frame times to a clock and checks that game and real time add up exactly, that a time
 * scale of zero holds back game time alone, and that physics steps keep pace with the frames.
 */
#include "engine/core/clock.h"

#include <gtest/gtest.h>

namespace {

struct FrameSum {
    int frames;
    double frameSeconds;
    double expected;
};

// Boundaries a player relies on (a 0.3 s double tap, a 2 s cooldown) must be
// reached exactly by summing the fixed headless frame time.
TEST(Clock, SummedFrameTimesLandExactlyOnRoundBoundaries) {
    const FrameSum cases[] = {
        {18, 1.0 / 60, 0.3}, {120, 1.0 / 60, 2.0}, {6000, 1.0 / 60, 100.0}, {15, 0.02, 0.3}, {10, 0.1, 1.0},
    };
    for (const FrameSum& c : cases) {
        engine::Clock clock;
        for (int i = 0; i < c.frames; ++i) clock.beginFrame(c.frameSeconds);
        // The comparison is exact on purpose: ten plain double additions of 0.1 give
        // 0.9999999999999999, not 1.
        EXPECT_EQ(clock.gameClock(), c.expected) << c.frames << " frames of " << c.frameSeconds;
        EXPECT_EQ(clock.realTime(), c.expected) << c.frames << " frames of " << c.frameSeconds;
    }
}

TEST(Clock, APausedClockKeepsRealTimeRunningAndAStallIsCapped) {
    engine::Clock clock;
    clock.setTimeScale(0);
    // A frame of 0.5 s is longer than the cap, so real time advances by `kMaxFrameTime` only.
    clock.beginFrame(0.5);
    EXPECT_EQ(clock.gameClock(), 0.0);
    EXPECT_EQ(clock.frameTime(), 0.0f);
    EXPECT_DOUBLE_EQ(clock.realTime(), engine::Clock::kMaxFrameTime);
}

TEST(Clock, PhysicsStepsFollowGameTimeWithoutSlippingAFrame) {
    engine::Clock clock;
    int steps = 0;
    for (int frame = 0; frame < 60; ++frame) {
        clock.beginFrame(1.0 / 60);
        while (clock.physicsStepDue()) {
            clock.beginPhysicsStep();
            clock.endPhysicsStep();
            ++steps;
        }
    }
    // Sixty frames make one second, so 50 steps mean 0.02 s each, with none lost or doubled.
    EXPECT_EQ(steps, 50);
}

}  // namespace
