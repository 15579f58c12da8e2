// Debuffs on real units: slowing shots, an explosion that carries a slow,
// debuff areas, and the controller's debuff colour.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "combat/active_debuff_on_enter.h"
#include "combat/projectile.h"
#include "engine/physics/rigidbody.h"
#include "units/slow_debuff.h"
#include "units/hero_unit_field.h"

using engine::Color;
using engine::Entity;
using engine::EntityRef;
using engine::Vec3;
using hero_testing::controller;
using hero_testing::health;
using hero_testing::Hits;
using hero_testing::movement;
using hero_testing::sprite;
using hero_testing::testData;
using hero_testing::UnitField;

namespace {

constexpr float kEnemySpeed = 2.0f;  // Enemy100 at level 1

// A debuff that tells the test whom it was put on. It may go with its
// carrier (a shot), so what it heard is kept by the test.
struct NotingDebuff : engine::Component, game::DeBuff {
    // Finds whichever component of the carrier takes debuffs, so the same class works on a shot
    // and on an area. The carrier must have one. Registering at start makes the start order the
    // order of effect.
    void onStart() override { entity().getComponent<game::debuffActivator>()->addDebuff(*this); }
    // `onActive` has to be set before the first hit, as calling an empty std::function throws.
    void activeDebuff(EntityRef target) override { onActive(target); }
    std::function<void(EntityRef)> onActive;
};

// Exact on all four channels, so a blended or half-faded colour does not pass as equal.
bool sameColor(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

struct ShotField : UnitField {
    Entity& enemy = spawn("templates/units/enemies/Enemy100.json", {2, 0, 0});
    // The lambda is called on the spot to build the member. The shooter is a bare entity with a
    // tag and a position, enough to be named as the attacker.
    Entity& shooter = [this]() -> Entity& {
        Entity& e = t.world->createEntity("Shooter");
        e.setTag("HeroUnit");
        e.setPosition({-4, 0, 0});
        return e;
    }();

    // A shot from the left, flying into the enemy.
    Entity& fire(const std::string& templ) {
        // The shot starts 2 units left of the enemy and flies at 6 units a second, so it arrives
        // in about a third of a second, well within the 1 s the tests allow.
        Entity& shot = spawn(testData(templ), {0, 0, 0});
        // Set before another frame runs, so the shot already has its attacker when it hits.
        shot.getComponent<game::Projectile>()->attacker = shooter.ref();
        shot.getComponent<engine::Rigidbody2D>()->setVelocity({6, 0});
        return shot;
    }
};

}  // namespace

TEST(SlowDebuff, ASlowingShotHalvesTheSpeedAndTintsTheUnitForItsDuration) {
    ShotField f;
    f.t.run(2);
    // Checks the starting speed first; without it the halved value below would prove little.
    ASSERT_FLOAT_EQ(movement(f.enemy).GetSpeed(), kEnemySpeed);
    Hits hits(f.enemy);
    f.fire("SlowShot.json");
    ASSERT_TRUE(f.runUntil([&] { return hits.count > 0; }, 1));
    EXPECT_FLOAT_EQ(health(f.enemy).GetCurrentHealth(), 9);  // Enemy100's 10, less the shot's 1

    EXPECT_FLOAT_EQ(movement(f.enemy).GetSpeed(), kEnemySpeed * 0.5f);
    EXPECT_TRUE(sameColor(sprite(f.enemy).color, Color::blue()));
    // Still slowed 1.9 s after the hit and free again at 2.1 s, which places the end of the slow
    // at about 2 s.
    f.t.runSeconds(1.9);
    EXPECT_FLOAT_EQ(movement(f.enemy).GetSpeed(), kEnemySpeed * 0.5f);
    EXPECT_TRUE(sameColor(sprite(f.enemy).color, Color::blue()));
    f.t.runSeconds(0.2);
    EXPECT_FLOAT_EQ(movement(f.enemy).GetSpeed(), kEnemySpeed);
    EXPECT_TRUE(sameColor(sprite(f.enemy).color, Color::white()));
    EXPECT_EQ(f.log.errorCount(), 0u) << f.log.joined();
}

TEST(SlowDebuff, TwoDebuffsOnOneShotApplyInTheOrderTheyRegistered) {
    ShotField f;
    f.t.run(2);
    Entity& shot = f.fire("SlowShot.json");
    std::vector<EntityRef> noted;
    bool slowedFirst = false;
    // The template's slow is already on the shot and this one is added after it, so it registers
    // second.
    shot.addComponent<NotingDebuff>().onActive = [&](EntityRef target) {
        noted.push_back(target);
        // The speed is read inside the callback because order shows only there: it is 1 if the
        // slow has already run and 2 if not.
        slowedFirst = movement(f.enemy).GetSpeed() < kEnemySpeed;
    };
    Hits hits(f.enemy);
    ASSERT_TRUE(f.runUntil([&] { return hits.count > 0; }, 1));

    ASSERT_EQ(noted.size(), 1u);
    EXPECT_TRUE(noted[0] == f.enemy.ref()) << "the unit, not its hit area";
    EXPECT_TRUE(slowedFirst) << "the slow registered first and ran first";
}

TEST(SlowDebuff, AnExplosionCarryingASlowDamagesButSlowsNobody) {
    ShotField f;
    f.t.run(2);
    Hits hits(f.enemy);
    f.fire("SlowExplosion.json");
    ASSERT_TRUE(f.runUntil([&] { return hits.count > 0; }, 1));
    // Two more frames, so that a slow applied just after the damage would still be noticed.
    f.t.run(2);
    EXPECT_FLOAT_EQ(movement(f.enemy).GetSpeed(), kEnemySpeed);
    EXPECT_TRUE(sameColor(sprite(f.enemy).color, Color::white()));
}

TEST(SlowDebuff, ADebuffWithoutACarrierSaysSo) {
    UnitField f;
    Entity& lone = f.t.world->createEntity("Lone");
    lone.addComponent<game::SlowDebuff>();
    f.t.run(1);
    EXPECT_TRUE(f.log.contains(engine::LogLevel::Error, "SlowDebuff: Lone carries no projectile and no debuff area"))
        << f.log.joined();
}

// The area hands each entering collider's parent to its debuffs, with no
// filter: a unit whose two colliders enter is affected twice.
TEST(ActiveDebuffOnEnter, EveryEnteringColliderAffectsItsParentOnce) {
    UnitField f;
    Entity& area = f.t.world->createEntity("Area");
    area.setPosition({0, 0, 0});
    // The area has no body of its own; the entities that enter it bring theirs.
    area.addComponent<engine::CircleCollider2D>().setTrigger(true);
    area.addComponent<game::ActiveDebuffOnEnter>();
    std::vector<EntityRef> noted;
    area.addComponent<NotingDebuff>().onActive = [&](EntityRef target) { noted.push_back(target); };

    Entity& unit = f.t.world->createEntity("Unit");
    // Starts well outside the area, so that the later move counts as entering.
    unit.setPosition({5, 0, 0});
    unit.addComponent<engine::Rigidbody2D>().setBodyType(engine::BodyType::Kinematic);
    // Two colliders under one body, which should give two calls with the same parent.
    for (const char* part : {"HitArea", "Foot"}) {
        Entity& child = f.t.world->createEntity(part, &unit);
        child.addComponent<engine::CircleCollider2D>().setTrigger(true);
    }
    Entity& bare = f.t.world->createEntity("Bare");  // a collider with no parent
    bare.setPosition({-5, 0, 0});
    bare.addComponent<engine::Rigidbody2D>().setBodyType(engine::BodyType::Kinematic);
    bare.addComponent<engine::CircleCollider2D>();
    f.t.run(3);
    // Nothing may be noted before the move, or the count below would include contacts from the
    // set-up.
    ASSERT_TRUE(noted.empty());

    unit.setPosition({0.2f, 0, 0});
    bare.setPosition({-0.2f, 0, 0});
    f.t.run(3);
    f.t.runSeconds(0.5);  // standing in the area adds nothing
    // Two from the unit's colliders and none from the bare one, which has no parent to hand over.
    ASSERT_EQ(noted.size(), 2u);
    for (EntityRef target : noted) EXPECT_TRUE(target == unit.ref());
}

TEST(DebuffColour, ASecondColourWithinTheDurationLastsFromItsOwnStartAndThenTurnsWhite) {
    UnitField f;
    Entity& hero = f.hero({0, 0, 0});
    f.t.run(2);
    controller(hero).setDebuffColor(Color::red(), 1);
    f.t.runSeconds(0.5);
    controller(hero).setDebuffColor(Color::blue(), 1);
    // Red began at 0 and would end at 1.0 s; blue began at 0.5 and ends at 1.5 s. At 1.2 s the
    // colour must be blue, so red's end may not turn the sprite white. At 1.6 s it is white.
    f.t.runSeconds(0.7);  // past the end of the first colour
    EXPECT_TRUE(sameColor(sprite(hero).color, Color::blue()));
    f.t.runSeconds(0.4);
    EXPECT_TRUE(sameColor(sprite(hero).color, Color::white()));
}
