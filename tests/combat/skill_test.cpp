// The skill: numbers from hero data, cooldown on the game clock, the shot's
// spawn-swing-fly, and what "attackable" means.
#include <gtest/gtest.h>

#include "combat/combat_world.h"
#include "combat/projectile.h"
#include "combat/skill.h"
#include "engine/data/assets.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/core/world.h"

using combat_testing::CombatWorld;
using engine::Entity;
using engine::EntityRef;
using engine::Vec2;
using engine::Vec3;
using game::Skill;

namespace {

// Frames of 1/16 s keep the game clock exact, so cooldown edges land exactly.
constexpr double kExactFrame = 1.0 / 16;

struct SkillFixture : ::testing::Test {
    // The callback records the unit and the direction together, so equal indices in the two
    // vectors belong to the same attack. One exact frame is then run, which puts the clock on a
    // multiple of 1/16 from the start.
    SkillFixture() {
        heard = skill.OnAttack.subscribe([this](EntityRef unit, Vec3 direction) {
            attacks.push_back(unit);
            directions.push_back(direction);
        });
        c.t.run(1, kExactFrame);
    }
    CombatWorld c;
    Entity& shooter = c.spawn(combat_testing::kUnit, {0, 0, 0});
    Skill& skill = *shooter.getComponent<Skill>();
    std::vector<EntityRef> attacks;
    std::vector<Vec3> directions;
    // Declared after the vectors its callback fills, so it is destroyed before them.
    engine::Connection heard;

    // Runs whole frames until the clock reaches the given time, and none if it is already there.
    // It lands exactly on the time only when that is a multiple of 1/16, as 0.5, 2 and 2.5 are.
    // With the time scale at 0 it would never return.
    void runUntilClock(double clock) {
        while (c.world.clock().gameClock() < clock) c.t.run(1, kExactFrame);
    }
    // The newest shot: its projectile component.
    game::Projectile* lastShot() const {
        // Stays null when no shot exists, so callers check before using it. Otherwise the last
        // match in the world's order wins, which matters because earlier shots may still be
        // listed.
        game::Projectile* last = nullptr;
        for (Entity* e : c.world.allEntities())
            if (e->name() == "Bullet") last = e->getComponent<game::Projectile>();
        return last;
    }
};

}  // namespace

TEST_F(SkillFixture, TakesItsNumbersFromTheHeroData) {
    EXPECT_FLOAT_EQ(skill._damage, 3);
    EXPECT_FLOAT_EQ(skill.GetRange(), 4);
    EXPECT_FLOAT_EQ(skill._projSpeed, 8);
    EXPECT_FLOAT_EQ(skill.GetSkillCooldown(), 1);
    EXPECT_TRUE(skill.projectile);
    EXPECT_FALSE(skill.CanAttackOnMovment());
    EXPECT_TRUE(skill.IsNeedToBeAimed());
}

// The cooldown is 1. After the shot at 2, the attempt at 2.5 is only 0.5 later and is refused,
// while at 3 the full second has passed and the skill is ready. The edge itself counts as ready,
// which is why the clock has to be exact.
TEST_F(SkillFixture, FiresOnceTheClockHasPassedTheCooldownThenNotWithinItAndAgainExactlyAtIt) {
    runUntilClock(0.5);
    skill.attack();
    EXPECT_TRUE(attacks.empty()) << "the battle's first half second is still within the first cooldown";
    runUntilClock(2);
    skill.attack();
    ASSERT_EQ(attacks.size(), 1u);
    EXPECT_DOUBLE_EQ(skill._cooldownStartTime, 2);
    runUntilClock(2.5);
    skill.attack();
    EXPECT_EQ(attacks.size(), 1u);
    // If a refusal moved the start time to 2.5, the attack at 3 would be refused as well, and
    // repeated attempts could hold the skill back for good.
    EXPECT_DOUBLE_EQ(skill._cooldownStartTime, 2) << "a refused attack leaves the start time";
    runUntilClock(3);
    EXPECT_FALSE(skill.IsOnCooldown());
    skill.attack();
    EXPECT_EQ(attacks.size(), 2u) << "exactly one cooldown later it fires";
}

TEST_F(SkillFixture, TheCooldownStandsStillWhileTheGameIsPaused) {
    runUntilClock(2);
    skill.attack();
    c.world.clock().setTimeScale(0);
    // Forty frames of 1/16 s make 2.5 s of frame time, more than twice the cooldown, yet the
    // scaled clock does not move.
    c.t.run(40, kExactFrame);
    EXPECT_TRUE(skill.IsOnCooldown());
}

// The offset turns the starting point and the shot's rotation about the unit, but not the flight.
// With 90, the point (0.7, 0) swings to (0, 0.7) and the rotation goes from 270 to 360, which is
// 0; the velocity stays (8, 0) as with offset 0.
TEST_F(SkillFixture, AShotStartsAtTheFirePointSwungByTheOffsetAndAlwaysFliesTheFirePointsWay) {
    // The rotator faces +x, so the fire point 0.7 ahead lies at (0.7, 0).
    shooter.childByName("Rotator")->setRotation(270);
    struct Case {
        float offset;
        Vec2 at;
        float rotation;
    } cases[] = {{0, {0.7f, 0}, 270}, {90, {0, 0.7f}, 0}};
    double clock = 2;
    for (const Case& k : cases) {
        // The cases fire at 4 and 6, two seconds apart, so the one-second cooldown never refuses a
        // shot.
        runUntilClock(clock += 2);
        skill._projectileOffsetValue = k.offset;
        skill.attack();
        game::Projectile* shot = lastShot();
        ASSERT_NE(shot, nullptr) << "offset " << k.offset;
        Entity& e = shot->entity();
        EXPECT_NEAR(e.position().x, k.at.x, 1e-4f) << "offset " << k.offset;
        EXPECT_NEAR(e.position().y, k.at.y, 1e-4f) << "offset " << k.offset;
        // Adding 360 before taking the remainder brings equal angles together: -90 and 270 both
        // give 270, and 360 gives 0.
        EXPECT_NEAR(std::fmod(e.rotation() + 360, 360), k.rotation, 1e-3f) << "offset " << k.offset;
        Vec2 v = e.getComponent<engine::Rigidbody2D>()->velocity();
        EXPECT_NEAR(v.x, 8, 1e-4f) << "offset " << k.offset;
        EXPECT_NEAR(v.y, 0, 1e-4f) << "offset " << k.offset;
        EXPECT_EQ(shot->attacker, shooter.ref());
        EXPECT_FLOAT_EQ(shot->shootDamege, 3);
        // The reported direction is the unswung step from the unit to the fire point. It keeps its
        // length of 0.7 and is not normalised.
        EXPECT_NEAR(directions.back().x, 0.7f, 1e-4f);
        EXPECT_NEAR(directions.back().y, 0, 1e-4f);
        e.setActive(false);  // out of the next case's way
    }
    EXPECT_EQ(attacks, std::vector<EntityRef>(2, shooter.ref()));
}

TEST(SkillWithoutFirePoint, FiresFromTheUnitItselfAndReportsAZeroDirection) {
    CombatWorld c;
    Entity& unit = c.world.createEntity("Bare");
    unit.setPosition({1, 2, 0});
    unit.setRotation(30);
    engine::LogCapture log;  // no hero data: it keeps its own numbers and says so
    auto& skill = unit.addComponent<Skill>();
    skill.projectile.ptr = c.t.assets.loadTemplate(combat_testing::kBullet);
    std::vector<Vec3> directions;
    engine::Connection heard = skill.OnAttack.subscribe([&](EntityRef, Vec3 d) { directions.push_back(d); });
    // Long enough to get past the first cooldown, which here comes from the component's own
    // numbers and not from hero data.
    c.t.runSeconds(2.1);
    skill.attack();
    ASSERT_EQ(directions.size(), 1u);
    EXPECT_EQ(directions[0], Vec3(0, 0, 0));
    Entity* shot = c.world.findByName("Bullet");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->position(), Vec3(1, 2, 0));
    EXPECT_NEAR(shot->rotation(), 30, 1e-3f);
    EXPECT_GE(log.errorCount(), 1u);
}

// The ray is measured to the target's edge, 0.5 before its centre: 4.49 gives 3.99, which is
// shorter than the range of 4, while 4.5 gives exactly 4 and fails. In the third row the blocker's
// edge at 1.5 is met before the target's at 3.
TEST_F(SkillFixture, AttackableMeansTheFirstThingOnARayShorterThanTheRange) {
    struct Case {
        const char* label;
        Vec3 target;
        Vec3 blocker;  // another enemy on the line, or far away
        bool attackable;
    } cases[] = {
        {"edge just inside the range", {4.49f, 0, 0}, {0, 50, 0}, true},
        {"edge exactly at the range", {4.5f, 0, 0}, {0, 50, 0}, false},
        {"nearer enemy on the line", {3.5f, 0, 0}, {2, 0, 0}, false},
    };
    for (const Case& k : cases) {
        Entity& target = c.spawn(combat_testing::kEnemy, k.target);
        Entity& blocker = c.spawn(combat_testing::kEnemy, k.blocker);
        c.step();
        EXPECT_EQ(skill.isTargetAttackable(target.ref()), k.attackable) << k.label;
        c.world.destroy(target);
        c.world.destroy(blocker);
        // Finishes both destructions, so that nothing from this row stands on the next row's ray.
        c.step();
    }
    Entity& blocker = c.spawn(combat_testing::kEnemy, {2, 0, 0});
    c.step();
    EXPECT_TRUE(skill.isTargetAttackable(blocker.ref())) << "the nearer one itself is attackable";
    blocker.setActive(false);
    // No step is run after the deactivation: the answer has to change at once, even if physics has
    // not moved on.
    EXPECT_FALSE(skill.isTargetAttackable(blocker.ref())) << "a dead (inactive) unit is not";
    EXPECT_FALSE(skill.isTargetAttackable({}));
    // Unlike the ray test, this one ignores the unit's radius and includes the limit, so the two
    // can disagree: a centre at 4.2 is out of range here while its edge at 3.7 could still be hit.
    EXPECT_TRUE(skill.isTargetInRange({4, 0, 0})) << "the range test counts to the centre, ends included";
    EXPECT_FALSE(skill.isTargetInRange({4.01f, 0, 0}));
}
