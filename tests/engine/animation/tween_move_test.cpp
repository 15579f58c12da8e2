// Moving an entity to a point over a duration with an easing, in scaled game time.
#include <gtest/gtest.h>

#include "engine/core/entity.h"
#include "engine/presentation/presentation.h"
#include "engine/animation/tween.h"
#include "engine/core/world.h"
#include "support/test_world.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Members are built in the order they are declared, so `world` and `pickup` can rely on the test
// world made just before them.
struct TweenFixture : ::testing::Test {
    TestWorld t;
    World& world = *t.world;
    Entity& pickup = world.createEntity("Pickup");
    int calls = 0;
    TweenHandle start(Ease ease = Ease::Linear) {
        // The start point is set before the tween is made, which fixes the journey as 2 units in x
        // and 4 in y.
        pickup.setPosition({1, 1, 0});
        return Tween::moveTo(pickup, {3, 5, 0}, 1.0f, ease, [this] { ++calls; });
    }
};

}  // namespace

TEST_F(TweenFixture, ArrivesAtTheEndOfItsDurationAndCallsBackOnce) {
    TweenHandle move = start();
    // Thirty frames are half of the one-second move: x is 1 + 2 * 0.5 = 2 and y is 1 + 4 * 0.5 =
    // 3.
    t.run(30);
    EXPECT_NEAR(pickup.position().x, 2, 1e-4);
    EXPECT_NEAR(pickup.position().y, 3, 1e-4);
    EXPECT_EQ(calls, 0);
    t.run(29);
    EXPECT_EQ(calls, 0) << "one frame short of a second";
    t.run(1);
    EXPECT_EQ(pickup.position(), (Vec3{3, 5, 0})) << "it lands exactly on the point";
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(Tween::isActive(move));
    // A second more than the duration shows that an ended tween does not call back again.
    t.run(60);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenFixture, StandsStillAtTimeScaleZeroAndGoesOnAfter) {
    start();
    t.run(15);
    Vec3 paused = pickup.position();
    world.clock().setTimeScale(0);
    // These 120 frames add no game time. The 15 before and the 45 after make up the 60 the move
    // needs, so it ends exactly on time.
    t.run(120);
    EXPECT_EQ(pickup.position(), paused);
    EXPECT_EQ(calls, 0);
    world.clock().setTimeScale(1);
    t.run(45);
    EXPECT_EQ(pickup.position(), (Vec3{3, 5, 0}));
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenFixture, FollowsItsEasingOnTheWay) {
    start(Ease::InQuad);
    t.run(30);
    // In-quad squares the elapsed share: 0.5 * 0.5 = 0.25, so x is 1.5 where a linear move would
    // be at 2.
    EXPECT_NEAR(pickup.position().x, 1 + 2 * 0.25f, 1e-4) << "in-quad is a quarter of the way at half time";
}

TEST_F(TweenFixture, ADestroyedEntityEndsItsTweenWithoutTheCallback) {
    TweenHandle move = start();
    t.run(10);
    world.destroy(pickup);
    t.run(60);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(Tween::isActive(move));
}

TEST_F(TweenFixture, AKilledTweenStopsWhereItIs) {
    TweenHandle move = start();
    t.run(10);
    Tween::kill(move);
    Vec3 stopped = pickup.position();
    // With the 10 frames before, this goes past the move's full second, so a tween still alive
    // would shift the pickup and count a call.
    t.run(60);
    EXPECT_EQ(pickup.position(), stopped);
    EXPECT_EQ(calls, 0);
}

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    // The curves come from the enum's name table, so one added there is checked without a change
    // here.
    for (const auto& [ease, name] : EnumNames<Ease>::values) {
        EXPECT_NEAR(applyEase(ease, 0), 0, 1e-5) << name;
        EXPECT_NEAR(applyEase(ease, 1), 1, 1e-5) << name;
    }
}

TEST(Easing, InOutCurvesPassTheMiddleAtHalfTime) {
    for (const auto& [ease, name] : EnumNames<Ease>::values) {
        // Curves are picked by the spelling of their names, so an in-out curve has to keep the
        // "InOut" prefix to be covered.
        if (name.starts_with("InOut")) {
            EXPECT_NEAR(applyEase(ease, 0.5f), 0.5f, 1e-5) << name;
        }
    }
    EXPECT_GT(applyEase(Ease::OutCubic, 0.5f), 0.5f) << "an out curve is ahead of linear";
}
