// The interval runner and the field marks, run on a real world's routines.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/test.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/render/line_renderer.h"
#include "engine/render/render_circle.h"
#include "support/test_world.h"

using engine::Entity;
using engine::Vec3;

namespace {

// Starts and owns the routines under test.
struct Owner : engine::Component {};

// Runs the routines on a world of its own, with an owner component to start them on, and finds the
// marks they leave by entity name. A routine runs up to its first wait inside startRoutine, so a
// mark can be checked before any frame has passed; later steps need frames from t.
struct Marks : ::testing::Test {
    testing_support::TestWorld t;
    // Built from t, so it has to stay declared after it.
    Owner& owner = t.world->createEntity("owner").addComponent<Owner>();

    // Gives a fresh list at each call. The tests ask again after running frames instead of keeping
    // the pointers, since a mark may have been destroyed by then.
    std::vector<Entity*> named(const char* name) const {
        std::vector<Entity*> found;
        for (Entity* e : t.world->allEntities())
            if (e->name() == name) found.push_back(e);
        return found;
    }
};

}  // namespace

TEST_F(Marks, TheRunnerCallsOneIntervalAfterTheStartAndHoldsStillThroughAPauseWithoutABurstAfter) {
    std::vector<double> calls;
    // The lambda refers to the local list, so no frame may run once the test body has returned.
    owner.startRoutine(game::Test::ActiveOnIntervals([&] { calls.push_back(t.world->clock().gameClock()); }, 0.05f));
    EXPECT_TRUE(calls.empty()) << "no call at the start";
    t.runSeconds(0.5);
    ASSERT_FALSE(calls.empty());
    EXPECT_GE(calls.front(), 0.05);
    // A wait can only end on a frame, so a call may come up to 1/60 s after it is due. The 1e-9
    // allows for rounding in the summed clock.
    EXPECT_LE(calls.front(), 0.05 + 1.0 / 60 + 1e-9) << "at most one frame late";

    size_t beforePause = calls.size();
    t.world->clock().setTimeScale(0);
    t.runSeconds(1);
    EXPECT_EQ(calls.size(), beforePause) << "no call while the time scale is 0";

    t.world->clock().setTimeScale(1);
    t.runSeconds(0.5);
    // The pairs include the last call before the pause and the first one after it, so a call made
    // too early on resuming shows here as well.
    for (size_t i = 1; i < calls.size(); ++i)
        EXPECT_GE(calls[i] - calls[i - 1], 0.05 - 1e-9) << "calls " << i - 1 << " and " << i << " come too close";
    // Half a second holds at most 0.5 / 0.05 = 10 calls. Making up for the paused second would add
    // 20 more.
    EXPECT_LE(calls.size() - beforePause, 10u);
}

TEST_F(Marks, ACircleMarkIsCentredJustAboveItsPointAndRemovedAfterItsDuration) {
    owner.startRoutine(game::Test::MarkCircleAtPos(*t.world, {2, 3, 0}, 0.3f, 0.4f, 0.025f, engine::Color::green()));
    std::vector<Entity*> circles = named("Circle");
    ASSERT_EQ(circles.size(), 1u);
    Entity& circle = *circles[0];
    EXPECT_FLOAT_EQ(circle.position().x, 2);
    // The mark sits 0.05 above the y of 3 that was asked for.
    EXPECT_FLOAT_EQ(circle.position().y, 3.05f);
    auto* line = circle.getComponent<engine::LineRenderer>();
    ASSERT_TRUE(line);
    // The outline's points are relative to the entity, so placing the entity places the circle.
    EXPECT_FALSE(line->useWorldSpace);
    EXPECT_EQ(line->startWidth, 0.025f);
    EXPECT_EQ(line->endWidth, 0.025f);
    EXPECT_EQ(line->startColor, engine::Color::green());
    EXPECT_EQ(line->endColor, engine::Color::green());

    // 0.25 s is short of the 0.3 s duration, and the further 0.1 s brings it to 0.35 s, just past
    // it.
    t.runSeconds(0.25);
    EXPECT_EQ(named("Circle").size(), 1u);
    t.runSeconds(0.1);
    EXPECT_TRUE(named("Circle").empty());
}

TEST_F(Marks, AMarkOfNoDurationStaysUntilTheNextFrameAndTheShortFormIsSmallAndRed) {
    owner.startRoutine(game::Test::MarkCircleAtPos(*t.world, {0, 0, 0}, 0));
    ASSERT_EQ(named("Circle").size(), 1u);
    auto* line = named("Circle")[0]->getComponent<engine::LineRenderer>();
    EXPECT_EQ(line->startWidth, 0.1f);
    EXPECT_EQ(line->startColor, engine::Color::red());
    // Point 0 is the top of the outline, so its y is the radius.
    EXPECT_FLOAT_EQ(line->points[0].y, 0.1f);
    t.run(1);
    EXPECT_TRUE(named("Circle").empty());
}

TEST_F(Marks, AMarkWhoseOwnerIsDeactivatedStaysOnTheField) {
    owner.startRoutine(game::Test::MarkCircleAtPos(*t.world, {0, 0, 0}, 0.1f));
    // Deactivating the owner ends its routine during the wait, and the removal that follows the
    // wait is never reached. The mark is therefore still there at 0.5 s, long after its 0.1 s.
    owner.entity().setActive(false);
    t.runSeconds(0.5);
    EXPECT_EQ(named("Circle").size(), 1u);
}

TEST_F(Marks, TheCircleOutlineStartsAtTheTopRunsClockwiseAndClosesOnItsStart) {
    Entity& container = t.world->createEntity("container");
    engine::LineRenderer& line = game::Test::DrawCircle(container, 2, 0.1f);
    // One point for each degree and one more that repeats the start to close the ring. It is an
    // ASSERT because index 360 is read below.
    ASSERT_EQ(line.points.size(), 361u);
    // Point i lies at (2 sin i, 2 cos i) with i in degrees, so 90 is on the right at (2, 0).
    struct Case {
        size_t index;
        Vec3 point;
    } cases[] = {{0, {0, 2, 0}}, {90, {2, 0, 0}}, {180, {0, -2, 0}}, {270, {-2, 0, 0}}, {360, {0, 2, 0}}};
    for (const Case& c : cases) {
        EXPECT_NEAR(line.points[c.index].x, c.point.x, 1e-5) << "point " << c.index;
        EXPECT_NEAR(line.points[c.index].y, c.point.y, 1e-5) << "point " << c.index;
        EXPECT_EQ(line.points[c.index].z, 0) << "point " << c.index;
    }
}

TEST_F(Marks, ASphereMarkIsARoundMarkerScaledAndTinted) {
    // With colour and scale left out the marker is red and half size.
    Entity& small = game::Test::CreateASphre(*t.world, {1, 2, 0});
    EXPECT_EQ(small.position(), Vec3(1, 2, 0));
    EXPECT_EQ(small.localScale(), Vec3(0.5f, 0.5f, 0.5f));
    ASSERT_TRUE(small.getComponent<engine::CircleRenderer>());
    EXPECT_EQ(small.getComponent<engine::CircleRenderer>()->color, engine::Color::red());
    Entity& big = game::Test::CreateASphre(*t.world, {0, 0, 0}, engine::Color::blue(), 2);
    EXPECT_EQ(big.localScale(), Vec3(2, 2, 2));
    EXPECT_EQ(big.getComponent<engine::CircleRenderer>()->color, engine::Color::blue());
}
