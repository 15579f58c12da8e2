// The unit controller on a real field: real hero templates with their
// sensing, skill, finder and movement, against passive enemy dummies.
#include <gtest/gtest.h>

#include "combat/targets_bank.h"
#include "units/hero_unit_field.h"

using engine::Entity;
using engine::Vec2;
using engine::Vec3;
using hero_testing::controller;
using hero_testing::finder;
using hero_testing::health;
using hero_testing::Hits;
using hero_testing::movement;
using hero_testing::Shots;
using hero_testing::UnitField;

namespace {

float distance(const Entity& a, Vec2 b) { return (a.position().xy() - b).magnitude(); }

}  // namespace

// The hero passes the dummy at (-2, -1) within 1 unit. From the end point (1, -2) it is still
// sqrt(9 + 1), about 3.2, away and can be attacked without another step, so holding fire on the
// way differs from having no enemy in range.
TEST(HeroUnitOrders, AUnitWalkingToAPointPassesEnemiesAndAttacksTheFirstAttackableOneOnArrival) {
    UnitField f;
    Entity& hero = f.hero({-7, -2, 0});
    Entity& passed = f.dummy({-2, -1, 0});
    Shots shots(hero);
    Hits hits(passed);
    f.t.run(2);

    controller(hero).GoTo({1, -2, 0});
    // The predicate is also the check for each frame: runUntil calls it before a frame is run and
    // once more after the last one. GoTo has to raise the movement flag inside the call, or the
    // wait would end before the first frame.
    bool arrived = f.runUntil([&] {
        EXPECT_TRUE(shots.count == 0 || !movement(hero).IsObjMoving()) << "a shot while walking";
        return !movement(hero).IsObjMoving();
    }, 6);
    ASSERT_TRUE(arrived);
    EXPECT_LT(distance(hero, {1, -2}), 0.3f);
    EXPECT_EQ(shots.count, 0);

    f.t.runSeconds(2);
    EXPECT_GT(shots.count, 0) << "attacks the enemy in range once it stands";
    EXPECT_GT(hits.count, 0);
    EXPECT_LT(distance(hero, {1, -2}), 0.3f) << "without walking on";
    EXPECT_EQ(f.log.errorCount(), 0u) << f.log.joined();
}

// The rock covers x from 1.2 to 1.8 and y from -1.5 to 1.5, so it cuts the line from the stopping
// point (0, 0) to the dummy at (3, 0), which is near enough to be sensed but not attackable until
// the rock is gone.
TEST(HeroUnitOrders, OnArrivalAUnitScansAnEnemyItCannotSeeAndAttacksItOnceItCan) {
    UnitField f;
    Entity& hero = f.hero({-5, 0, 0});
    Entity& hidden = f.dummy({3, 0, 0});
    Entity& rock = f.rock({1.5f, 0, 0}, {0.6f, 3});
    Shots shots(hero);
    f.t.run(2);

    controller(hero).GoTo({0, 0, 0});
    ASSERT_TRUE(f.runUntil([&] { return !movement(hero).IsObjMoving(); }, 6));
    f.t.runSeconds(0.5);
    EXPECT_TRUE(finder(hero).isScanning()) << "an enemy in sight but behind the rock";
    EXPECT_EQ(shots.count, 0);

    // No new order follows, so a shot from here on must come from the scan that was already
    // running when the line of sight opened.
    f.t.world->destroy(rock);
    Hits hits(hidden);
    f.t.runSeconds(2);
    EXPECT_GT(shots.count, 0);
    EXPECT_GT(hits.count, 0);
    EXPECT_FALSE(movement(hero).IsObjMoving());
}

TEST(HeroUnitOrders, OnArrivalWithNoEnemyInSightAUnitStands) {
    UnitField f;
    Entity& hero = f.hero({-5, 0, 0});
    f.dummy({6, 4, 0});  // far out of sight
    Shots shots(hero);
    f.t.run(2);

    controller(hero).GoTo({-2, 0, 0});
    ASSERT_TRUE(f.runUntil([&] { return !movement(hero).IsObjMoving(); }, 6));
    f.t.runSeconds(1);
    EXPECT_FALSE(finder(hero).isScanning());
    EXPECT_FALSE(movement(hero).IsObjOnMovment());
    EXPECT_EQ(shots.count, 0);
    EXPECT_LT(distance(hero, {-2, 0}), 0.3f);
}

// Both dummies are 3 units from the hero. The rock spans x from 1.3 to 1.7 and y from -3 to -1,
// which cuts the line to the ordered one at (3, -2) and leaves the line to the one at (0, 1) open.
TEST(HeroUnitOrders, AnOrderOnAHiddenEnemyAttacksAVisibleOneFirstAndChasesTheOrderTargetAfter) {
    UnitField f;
    Entity& hero = f.hero({0, -2, 0});
    Entity& visible = f.dummy({0, 1, 0});
    Entity& ordered = f.dummy({3, -2, 0});
    f.rock({1.5f, -2, 0}, {0.4f, 2});
    Hits visibleHits(visible), orderedHits(ordered);
    f.t.run(2);

    controller(hero).SetTargetObj(ordered.ref());
    f.t.runSeconds(2);
    EXPECT_GT(visibleHits.count, 0);
    EXPECT_EQ(orderedHits.count, 0);
    EXPECT_TRUE(controller(hero).GetHeroTargetObj() == ordered.ref()) << "the order is kept";
    EXPECT_LT(distance(hero, {0, -2}), 0.01f) << "and the unit does not walk meanwhile";

    health(visible).TakeDamage(1000);
    EXPECT_TRUE(f.runUntil([&] { return movement(hero).IsObjMoving(); }, 0.2)) << "the chase starts";
    EXPECT_TRUE(f.runUntil([&] { return orderedHits.count > 0; }, 8)) << "round the rock to the order target";
}

TEST(HeroUnitOrders, AnOrderOnAnAttackableEnemyTurnsTheUnitWithoutWalking) {
    UnitField f;
    Entity& hero = f.hero({0, 0, 0});
    Entity& target = f.dummy({3, 0, 0});
    Hits hits(target);
    f.t.run(2);

    controller(hero).SetTargetObj(target.ref());
    bool walked = false;
    // The samples are taken before the hit count is tested, so the frame of the first hit is
    // covered too. The distance test catches a drift that the movement flag would not show.
    f.runUntil([&] {
        walked = walked || movement(hero).IsObjMoving() || distance(hero, {0, 0}) > 0.001f;
        return hits.count > 0;
    }, 3);
    EXPECT_FALSE(walked);
    EXPECT_GT(hits.count, 0);
    EXPECT_NEAR(hero.childByName("Rotator")->rotation(), 270, 0.5f) << "facing +x";
}

TEST(HeroUnitOrders, AnOrderTargetThatLeavesSightIsChased) {
    UnitField f;
    Entity& hero = f.hero({-4, 0, 0});
    Entity& target = f.dummy({-1, 0, 0});
    Hits hits(target);
    f.t.run(2);
    controller(hero).SetTargetObj(target.ref());
    ASSERT_TRUE(f.runUntil([&] { return hits.count > 0; }, 3));

    // Listening after the controller, which subscribed at its creation.
    int chasedOnLeaving = -1;
    engine::Connection heard = hero.getComponent<game::TargetsBank>()->OnRemoveTargetFromBank.subscribe(
        [&](engine::EntityRef) { chasedOnLeaving = movement(hero).IsObjMoving(); });
    target.setPosition({5, 0, 0});  // beyond the outer sensing circle
    ASSERT_TRUE(f.runUntil([&] { return chasedOnLeaving != -1; }, 0.2));
    EXPECT_EQ(chasedOnLeaving, 1) << "the chase starts as the target leaves sight";
    int before = hits.count;
    EXPECT_TRUE(f.runUntil([&] { return hits.count > before; }, 5)) << "caught up and attacking again";
    EXPECT_LT(distance(hero, {5, 0}), 4.0f);
}

TEST(HeroUnitOrders, WhenTheOrderTargetDiesTheOrderEndsAndTheUnitTurnsToTheNextEnemyAtOnce) {
    UnitField f;
    Entity& hero = f.hero({0, 0, 0});
    Entity& ordered = f.dummy({3, 0, 0});
    f.t.run(2);  // the order target is first in the bank
    Entity& next = f.dummy({0, 3, 0});
    Hits nextHits(next);
    f.t.run(2);
    controller(hero).SetTargetObj(ordered.ref());
    f.t.runSeconds(1);
    ASSERT_EQ(nextHits.count, 0);

    // Listening after the controller, which subscribed at its creation.
    int turningOnDeath = -1;
    engine::Connection heard = finder(hero).OnTargetDeath.subscribe([&] { turningOnDeath = movement(hero).IsObjRotatingOnly(); });
    health(ordered).TakeDamage(1000);
    f.t.run(2);  // the death watch polls every 0.0167 s
    EXPECT_FALSE(controller(hero).GetHeroTargetObj().exists());
    EXPECT_EQ(turningOnDeath, 1) << "already turning to the next enemy when the death is reported";
    EXPECT_TRUE(f.runUntil([&] { return nextHits.count > 0; }, 2));
    EXPECT_FALSE(movement(hero).IsObjMoving());
}

TEST(HeroUnitOrders, ASecondOrderReplacesTheFirstAndACancelledUnitAttacksOnItsOwn) {
    UnitField f;
    Entity& hero = f.hero({0, 0, 0});
    Entity& first = f.dummy({3, 0, 0});
    f.dummy({-3, -1, 0});  // the enemy it attacks on its own
    Shots shots(hero);
    f.t.run(2);
    controller(hero).SetTargetObj(first.ref());
    ASSERT_TRUE(f.runUntil([&] { return shots.count > 0; }, 2));

    controller(hero).GoTo({0, -3, 0});
    EXPECT_FALSE(controller(hero).GetHeroTargetObj().exists());
    int before = shots.count;
    f.runUntil([&] { return distance(hero, {0, 0}) > 1; }, 2);
    health(first).TakeDamage(1000);  // no longer watched: its death ends nothing
    // Three frames, 0.05 s, span more than one poll of a death watch at 0.0167 s, so a watch left
    // over from the first order would have acted by now.
    f.t.run(3);
    EXPECT_TRUE(movement(hero).IsObjMoving()) << "walking to the new point";
    EXPECT_EQ(shots.count, before) << "past the enemies";

    controller(hero).CancelOrders();
    EXPECT_FALSE(movement(hero).IsObjOnMovment());
    EXPECT_TRUE(f.runUntil([&] { return shots.count > before; }, 2)) << "attacks on its own";
    EXPECT_GT(distance(hero, {0, -3}), 1.0f) << "where it stopped";
}

// The dummy starts 3 units from the hero and is then moved about 7 away while the walk is on. Its
// removal from the bank must not make the controller stop or fire before the hero reaches (4, 0).
TEST(HeroUnitOrders, AnEnemyLeavingSightDuringAWalkChangesNothingUntilArrival) {
    UnitField f;
    Entity& hero = f.hero({-4, 0, 0});
    Entity& passing = f.dummy({-4, 3, 0});
    Shots shots(hero);
    f.t.run(2);
    controller(hero).GoTo({4, 0, 0});
    f.t.runSeconds(0.3);
    passing.setPosition({-4, 7, 0});  // out of sight
    ASSERT_TRUE(f.runUntil([&] { return !movement(hero).IsObjMoving(); }, 6));
    EXPECT_LT(distance(hero, {4, 0}), 0.3f);
    EXPECT_EQ(shots.count, 0);
}

// The sensing areas report a leaving entity while it still exists; a bank
// entry can still outlive its entity when no area was there to see it go.
TEST(HeroUnitOrders, ARemovedEntryThatNoLongerExistsStopsAWalkAndTheUnitReevaluatesAtOnce) {
    UnitField f;
    Entity& hero = f.hero({-4, 0, 0});
    Entity& other = f.dummy({-1, 2, 0});
    Entity& gone = f.dummy({7, 5, 0});
    Hits otherHits(other);
    f.t.run(2);
    controller(hero).GoTo({6, 0, 0});
    f.t.runSeconds(0.3);
    game::TargetsBank& bank = *hero.getComponent<game::TargetsBank>();
    // The dummy at (7, 5) is more than 11 units from the hero, too far to be sensed, so the entry
    // has to be put in by hand; for the same reason nothing takes it out when the entity goes.
    bank.AddTargetToBank(gone.ref());
    engine::EntityRef stale = gone.ref();
    f.t.world->destroy(gone);
    f.t.run(1);
    ASSERT_TRUE(movement(hero).IsObjMoving());

    // No frame runs between this call and the next check, so the controller has to react inside
    // the removal.
    bank.RemoveTargetFromBank(stale);
    EXPECT_FALSE(movement(hero).IsObjMoving()) << "the walk stops";
    EXPECT_TRUE(f.log.contains(engine::LogLevel::Error, "Bug, null target") ||
                f.log.contains(engine::LogLevel::Message, "Bug, null target"));
    f.t.runSeconds(0.5);  // the path agent slows down to a stand
    // Measured after the slow-down, so that the 0.05 below catches a new walk and not the agent's
    // coasting.
    Vec2 stoppedAt = hero.position().xy();
    EXPECT_TRUE(f.runUntil([&] { return otherHits.count > 0; }, 2)) << "and the unit attacks what it can";
    EXPECT_LT(distance(hero, stoppedAt), 0.05f);
    EXPECT_GT(distance(hero, {6, 0}), 3.0f);
}

// The attackability watch reports an order target that is gone or inactive
// at once; watching it again from that report would re-enter without end.
// Here the bank reports such a target while the unit moves, before the death
// watch has had its next look.
TEST(HeroUnitOrders, AGoneOrInactiveTargetReportedDuringAWalkNeverReentersWithoutEnd) {
    enum class Way { KilledOrderTarget, DeactivatedOrderTarget, DestroyedEntryDuringAWalkToAPoint };
    for (Way way : {Way::KilledOrderTarget, Way::DeactivatedOrderTarget, Way::DestroyedEntryDuringAWalkToAPoint}) {
        SCOPED_TRACE(static_cast<int>(way));
        UnitField f;
        Entity& hero = f.hero({-6, 0, 0});
        Entity& target = f.dummy({6, 0, 0});
        f.t.run(2);
        bool ordered = way != Way::DestroyedEntryDuringAWalkToAPoint;
        if (ordered)
            controller(hero).SetTargetObj(target.ref());
        else
            controller(hero).GoTo({6, -3, 0});
        f.t.runSeconds(0.2);
        ASSERT_TRUE(movement(hero).IsObjMoving());

        // Copied out first because one case destroys the entity, and the report has to name it all
        // the same.
        engine::EntityRef reported = target.ref();
        if (way == Way::KilledOrderTarget) health(target).TakeDamage(1000);
        if (way == Way::DeactivatedOrderTarget) target.setActive(false);
        if (way == Way::DestroyedEntryDuringAWalkToAPoint) {
            f.t.world->destroy(target);
            f.t.run(1);
        }
        // The reaction runs inside this call, so a watch that restarted itself from its own report
        // would not come back from here.
        hero.getComponent<game::TargetsBank>()->AddTargetToBank(reported);
        EXPECT_FALSE(finder(hero).isScanning()) << "no watch on a target that cannot come back";

        f.t.run(3);
        EXPECT_FALSE(controller(hero).GetHeroTargetObj().exists()) << "the death watch ended any order";
        // Expected is false for the killed and the deactivated target, whose chase ends with the
        // order, and true for the destroyed entry, which has no tie to the point (6, -3).
        EXPECT_EQ(movement(hero).IsObjMoving(), !ordered) << "only the walk to a point goes on";
    }
}
