// The animation parameters of a real hero on a real field: the facing in
// four directions, walking from the start of a walk to the end of its
// arrival report, and the attack trigger only where the unit has an attack
// animation.
#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "combat/skill.h"
#include "engine/animation/animator.h"
#include "hero_unit_field.h"
#include "units/hero_animation_manager.h"

using engine::Animator;
using engine::Entity;

namespace {

// The field base is constructed before these members, so hero() can already spawn into it. Members
// are initialised in the order they are declared, so unit has to stay first: the other two are
// looked up on it.
struct HeroAnimation : ::testing::Test, hero_testing::UnitField {
    Entity& unit = hero({0, 0, 0});
    Animator& animator = *unit.getComponent<Animator>();
    Entity& rotator = *unit.childByName("Rotator");
};

}  // namespace

// Each range includes its lower bound and excludes its upper one: 45 up to 135 gives 3, 135 up to
// 225 gives 0, 225 up to 315 gives 1. Direction 2 wraps around zero, from 315 through 359.9 and 0
// to just below 45.
TEST_F(HeroAnimation, DirectionFollowsTheFourRangesOfTheRotatorsAngle) {
    const struct {
        float degrees;
        int direction;
    } rows[] = {{0, 2},     {44.9f, 2}, {45, 3},     {134.9f, 3}, {135, 0}, {224.9f, 0},
                {225, 1},   {314.9f, 1}, {315, 2},   {359.9f, 2}};
    for (const auto& row : rows) {
        rotator.setRotation(row.degrees);
        // The parameter follows the rotator when a frame runs, not at the moment of setRotation().
        t.run(1);
        EXPECT_EQ(animator.getInteger("Direction"), row.direction) << "rotator at " << row.degrees;
    }
    EXPECT_EQ(log.errorCount(), 0u) << log.joined();
}

TEST_F(HeroAnimation, IsMovingLastsFromTheStartOfAWalkUntilItsArrivalRoutineEnds) {
    t.run(1);
    EXPECT_FALSE(animator.getBool("IsMoving"));
    game::Movment2D& walk = hero_testing::movement(unit);
    walk.GoTo({3, 0});
    EXPECT_TRUE(animator.getBool("IsMoving")) << "at once, with the walk";
    t.run(30);
    EXPECT_TRUE(animator.currentState().starts_with("Walk")) << animator.currentState();
    ASSERT_TRUE(runUntil([&] { return !walk.IsObjMoving(); }, 4));
    // Checked with no frame in between: the parameter must already be off when the movement
    // reports its end. The animator's state needs one more frame to follow.
    EXPECT_FALSE(animator.getBool("IsMoving"));
    t.run(1);
    EXPECT_TRUE(animator.currentState().starts_with("Idle")) << animator.currentState();
}

TEST_F(HeroAnimation, AWalkStoppedByANewOrderStaysMovingUntilItsArrivalRoutineEnds) {
    t.run(1);
    game::Movment2D& walk = hero_testing::movement(unit);
    walk.GoTo({5, 0});
    t.run(20);
    // Stopping leaves the parameter on; the arrival routine that still runs clears it, here within
    // a second.
    walk.StopMovment();
    EXPECT_TRUE(animator.getBool("IsMoving")) << "the stop itself reports nothing";
    ASSERT_TRUE(runUntil([&] { return !animator.getBool("IsMoving"); }, 1));
}

TEST(HeroAnimationAttack, TheTriggerIsSetAtEachShotOnlyWhereTheUnitHasAnAttackAnimation) {
    for (bool supported : {true, false}) {
        SCOPED_TRACE(supported ? "with an attack animation" : "without one");
        hero_testing::UnitField field;
        testing_support::TempDir dir;
        // The doubled braces are literal ones for the formatter, and the single {} becomes true or
        // false. The file overrides just this one field of the Hero0 template.
        std::string templ = dir.write("Hero.json", fmt::format(R"({{"template": "templates/units/heroes/Hero0.json",
            "components": {{"HeroAnimationManager": {{"_isSupportAttackAnimation": {}}}}}}})",
                                                               supported))
                                .string();
        Entity& unit = field.spawn(templ, {0, 0, 0});
        field.t.runSeconds(1.5);  // past the skill's first cooldown
        // Attached after the cooldown wait, so it counts only the shot made below. That count
        // proves the unit fired in both cases, so a missing attack state comes from the setting
        // and not from a missing shot.
        hero_testing::Shots shots(unit);
        unit.getComponent<game::Skill>()->attack();
        ASSERT_EQ(shots.count, 1);
        field.t.run(1);
        EXPECT_EQ(unit.getComponent<Animator>()->currentState().starts_with("Attack"), supported);
        EXPECT_EQ(field.log.errorCount(), 0u) << field.log.joined();
    }
}
