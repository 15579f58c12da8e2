// Field geometry: distances, facing angles, turning steps.
#include <gtest/gtest.h>

#include "foundation/space_cal_tool.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "support/test_world.h"

using engine::Quat;
using engine::Vec2;
using engine::Vec3;
using game::SpaceCalTool;

namespace {

// Checks the geometry helpers by value, mostly with literal vectors and rotations; one test needs
// a real entity because that helper takes a unit. Angles are degrees about z with up as 0 and
// counter-clockwise as positive, so left is 90 and right is -90, which reads back as 270. Where
// many inputs share one rule, a table of cases runs through a single loop, and the streamed text
// names the failing row.
constexpr Vec2 kUp{0, 1}, kDown{0, -1}, kRight{1, 0}, kLeft{-1, 0};

float degreesOf(Quat q) { return q.eulerZ(); }

}  // namespace

TEST(SpaceCalTool, TwoPositionsExactlyTheDistanceApartCountAsWithin) {
    // The offsets 3 and 4 give a distance of 5, and a limit of 5 still passes: the comparison is
    // inclusive in spite of the LessThan in the name.
    EXPECT_TRUE(SpaceCalTool::IsDistanceBetweenTwoPosesLessThan({0, 0}, {3, 4}, 5));
    EXPECT_FALSE(SpaceCalTool::IsDistanceBetweenTwoPosesLessThan({0, 0}, {3, 4}, 4.99f));
    // Stays squared: 3 * 3 + 4 * 4 = 25, so callers must compare it with a squared limit.
    EXPECT_FLOAT_EQ(SpaceCalTool::DistancePow2({1, 1}, {4, 5}), 25);
}

TEST(SpaceCalTool, DiffAngleIsTheTurnFromARotationToTheFacingOfADirection) {
    struct Case {
        float rotation;
        Vec2 direction;
        float degrees;
    } cases[] = {
        {0, kUp, 0},     {0, kRight, 90},  {0, kLeft, 90},     {0, kDown, 180}, {350, kUp, 10},
        {90, kLeft, 0},  {90, kRight, 180}, {270, {2, 0}, 0},  {45, {-1, 1}, 0}, {0.1f, kUp, 0},  // within tolerance
    };
    // The result is unsigned and takes the shorter way: left and right are both 90 from up, and
    // 350 to up is 10, not 350. The direction's length has no effect, as {2, 0} shows. The 0.1
    // degree row passes only because the tool itself returns nearly 0 there; the 1e-3 allowed here
    // would not cover it.
    for (const Case& c : cases)
        EXPECT_NEAR(SpaceCalTool::CalcDiffAngle(Quat::fromZ(c.rotation), c.direction), c.degrees, 1e-3)
            << "rotation " << c.rotation << " towards (" << c.direction.x << ", " << c.direction.y << ")";
}

TEST(SpaceCalTool, LookingTowardsTheTargetAllowsExactlyHalfADegree) {
    testing_support::TestWorld t;
    engine::Entity& unit = t.world->createEntity("unit");
    unit.setPosition({2, 3, 0});
    // A position, not a direction: seen from the unit at (2, 3) it lies straight above, so the
    // wanted rotation is 0.
    const Vec2 straightUp{2, 8};
    struct Case {
        float rotation;
        bool looking;
    } cases[] = {{0, true}, {0.5f, true}, {0.6f, false}, {359.4f, false}, {180, false}};
    // The half degree counts on both sides and across the wrap: 359.4 is 0.6 short of a full turn
    // and fails just as 0.6 does.
    for (const Case& c : cases) {
        unit.setRotation(c.rotation);
        EXPECT_EQ(SpaceCalTool::IsLookingTowardsTheTarget(unit, straightUp), c.looking) << "rotation " << c.rotation;
    }
}

TEST(SpaceCalTool, ATurnStepGoesTheShorterWayByAtMostItsAmountAndLandsExactlyOnTheFacing) {
    struct Case {
        float from;
        Vec2 direction;
        float amount;
        float to;
    } cases[] = {
        {0, kRight, 30, 330},    // right faces -90: clockwise is shorter
        {0, kLeft, 30, 30},      // left faces +90
        {170, {0.17364818f, -0.98480775f}, 5, 175},  // facing -170: on through 180, not back
        {0, kRight, 100, 270},   // close enough: exactly the facing
        {0, kRight, 90, 270},
        {20, kUp, 0, 20},        // no time, no turn
    };
    // The expected angles are in the 0 to 360 form that eulerZ gives: 0 minus 30 reads 330. From
    // 170 to a facing of -170, which is 190, the short way is 20 degrees up through 180, so a step
    // of 5 gives 175.
    for (const Case& c : cases) {
        Quat turned = SpaceCalTool::CalcRotationToAgivenDirection(Quat::fromZ(c.from), c.direction, c.amount);
        EXPECT_NEAR(degreesOf(turned), c.to, 1e-3) << "from " << c.from << " by " << c.amount;
    }
    // From 10 to right is 100 degrees, less than the 180 allowed, so the step must return the
    // facing itself. The components are compared exactly, as a nearly equal rotation would leave a
    // unit turning for ever smaller rests.
    Quat facing = SpaceCalTool::FacingRotation(kRight);
    Quat landed = SpaceCalTool::CalcRotationToAgivenDirection(Quat::fromZ(10), kRight, 180);
    EXPECT_EQ(landed.w, facing.w);
    EXPECT_EQ(landed.z, facing.z);
}

TEST(SpaceCalTool, ClosestPositionAtADistanceStopsShortOfTheTargetOrStaysWhenNearer) {
    engine::LogCapture log;
    Vec3 stop = SpaceCalTool::CalcClosestPosWithThisDistance(2, {0, 0, 0}, {5, 0, 0});
    EXPECT_EQ(stop, Vec3(3, 0, 0));
    EXPECT_EQ(SpaceCalTool::CalcClosestPosWithThisDistance(6, {0, 0, 0}, {5, 0, 0}), Vec3(0, 0, 0));
    // The offset is (0, 3, 4), so z counts in the length. Stopping 1 short walks 4 along (0, 0.6,
    // 0.8), to y 3.4 and z 4.2.
    Vec3 diagonal = SpaceCalTool::CalcClosestPosWithThisDistance(1, {1, 1, 1}, {1, 4, 5});  // 5 long
    EXPECT_NEAR(diagonal.y, 1 + 4 * 0.6f, 1e-5);
    EXPECT_NEAR(diagonal.z, 1 + 4 * 0.8f, 1e-5);
    // One message per call, the call that stays at its start included.
    EXPECT_EQ(log.count(engine::LogLevel::Message, "calcClosestPosWithThisDistance"), 3u);
}

TEST(SpaceCalTool, RelativeSpeedWeighsVerticalMotionByThreeQuarters) {
    // Straight up gives 4 * 0.75 = 3; the direction's length of 2 does not scale the speed.
    EXPECT_EQ(SpaceCalTool::GetRelativeSpeedToDirection({0, 2}, 4), 3.0f);
    EXPECT_EQ(SpaceCalTool::GetRelativeSpeedToDirection({3, 0}, 4), 4.0f);
}
