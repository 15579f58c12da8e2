// Shots and hit effects are kept when they end and made afresh by the next
// spawn of their template: the reused one must be the fresh one in every
// respect a battle can see, and the old one's handles must end with it.
#include <gtest/gtest.h>

#include <string>

#include "combat/combat_world.h"
#include "combat/projectile.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite_renderer.h"
#include "units/health.h"

using combat_testing::CombatWorld;
using engine::Entity;
using engine::Vec3;
using game::Projectile;

namespace {

// The values in expectFresh are this template's own, so a change to the template's radius,
// lifetime or layer has to be repeated there.
constexpr const char* kHeroShot = "templates/units/heroes/HeroShot.json";

struct ShotReuse : ::testing::Test {
    CombatWorld c;
    // Placed 30 below the origin, away from the spots where the tests let their shots appear, so
    // that it takes no part in the hits.
    Entity& shooter = c.spawn(combat_testing::kUnit, {0, -30, 0});

    // Sets what a spawner has to supply, the attacker and the damage; the health sums below count
    // on the 2. The reference is good only while the shot lives, so a test that steps past its end
    // must keep a handle instead.
    Entity& shoot(Vec3 at) {
        Entity& e = c.spawn(kHeroShot, at);
        e.getComponent<Projectile>()->attacker = shooter.ref();
        e.getComponent<Projectile>()->shootDamege = 2;
        return e;
    }
    // Everything of a shot's that the battle reads, as the template gives it.
    static void expectFresh(const Entity& shot, CombatWorld& c) {
        EXPECT_EQ(shot.name(), "HeroShot");
        EXPECT_EQ(shot.tag(), "Untagged");
        EXPECT_EQ(shot.layer(), c.layer("Ignore Raycast"));
        EXPECT_TRUE(shot.activeSelf());
        EXPECT_EQ(shot.localScale().x, 1);
        EXPECT_TRUE(shot.children().empty());
        const auto& p = *shot.getComponent<Projectile>();
        EXPECT_FLOAT_EQ(p.SelfDestroyAfter, 1.5f);
        EXPECT_FALSE(p.hitted);
        EXPECT_FALSE(p.isPiercing);
        EXPECT_TRUE(p.HitEffectObject);
        EXPECT_TRUE(p.debuffs.empty());
        // Covers only the components the shot still has. One that is missing altogether goes
        // unnoticed here and needs a check of its own.
        for (const auto& comp : shot.components()) EXPECT_TRUE(comp->enabled()) << comp->typeName();
        EXPECT_FLOAT_EQ(shot.getComponent<engine::CircleCollider2D>()->radius(), 0.1f);
        EXPECT_TRUE(shot.getComponent<engine::CircleCollider2D>()->isTrigger());
        EXPECT_EQ(shot.getComponent<engine::Rigidbody2D>()->velocity().x, 0);
    }
};

}  // namespace

TEST_F(ShotReuse, AnEndedShotComesBackAsAFreshOneAndItsOldHandlesEnd) {
    Entity& first = shoot({5, 5, 0});
    // Kept only to compare addresses. Once the shot is destroyed it must not be read through.
    Entity* storage = &first;
    const engine::EntityRef oldRef = first.ref();
    c.step();
    // Wear it out every way a shot's life does, and some more.
    first.setTag("Player");
    first.setLayer(c.layer("Default"));
    first.setLocalScale({3, 3, 3});
    auto& p = *first.getComponent<Projectile>();
    p.hitted = true;
    p.SelfDestroyAfter = 0.1f;
    p.isPiercing = true;
    first.getComponent<engine::Rigidbody2D>()->setVelocity({4, 0});
    first.getComponent<engine::SpriteRenderer>()->setEnabled(false);
    c.world.destroy(first);
    // Destruction is completed by the step. Before it the handle could still reach the shot, and
    // its storage would not be free for the next spawn.
    c.step();
    ASSERT_EQ(oldRef.get(), nullptr);

    // Spawned directly and not through shoot(), which would set an attacker and so hide one left
    // over from the first life.
    Entity& second = c.spawn(kHeroShot, {1, 2, 0});
    EXPECT_EQ(&second, storage) << "the ended shot's storage is taken again";
    // The address is the same but the handle must not be, or whoever still holds the old one would
    // suddenly be following a different shot.
    EXPECT_NE(second.ref(), oldRef);
    EXPECT_EQ(oldRef.get(), nullptr) << "a handle to the ended shot does not reach the new one";
    expectFresh(second, c);
    EXPECT_EQ(second.position().x, 1);
    EXPECT_EQ(second.position().y, 2);
    EXPECT_FALSE(second.getComponent<Projectile>()->attacker) << "no attacker until the spawner sets one";
}

// The reused shot flies, hits and spawns its spark as the first did; the
// spark, reused too, plays its animation from the start and ends again.
TEST_F(ShotReuse, AReusedShotAndSparkHitAndEndAsTheFirstOnesDid) {
    Entity& enemy = c.spawn(combat_testing::kEnemy, {0, 0, 0});
    auto* health = enemy.getComponentInChildren<game::Health>();
    c.step();
    const float full = health->GetCurrentHealth();
    // An entity already marked for destruction can still be listed by the world, so it is left out
    // of the count.
    auto sparks = [&] {
        int n = 0;
        for (Entity* e : c.world.allEntities()) n += e->name() == "HitSpark" && !e->isDestroyPending();
        return n;
    };
    Entity* sparkStorage = nullptr;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Only the handle is kept, because the shot appears on top of the enemy and is gone after
        // the single step below.
        engine::EntityRef shot = shoot({0, 0, 0}).ref();
        c.step();
        EXPECT_EQ(shot.get(), nullptr) << "the shot hit and went";
        // The damage adds up over the rounds at 2 a hit: full - 2, then full - 4, then full - 6.
        EXPECT_FLOAT_EQ(health->GetCurrentHealth(), full - 2.0f * static_cast<float>(round + 1));
        ASSERT_EQ(sparks(), 1);
        Entity* spark = c.world.findByName("HitSpark");
        ASSERT_NE(spark, nullptr);
        if (round == 0) sparkStorage = spark;
        else EXPECT_EQ(spark, sparkStorage) << "the spark is reused too";
        // The spark has to be gone before the next round, both for the count of one and so that
        // its storage can be taken again.
        c.t.runSeconds(1.0);
        EXPECT_EQ(sparks(), 0) << "the spark's animation ran to its end and took it away";
    }
}

TEST_F(ShotReuse, AShotThatLostAComponentOrWasMovedUnderAnotherIsNotKept) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, as the lambdas in the table capture nothing;
        // whatever they need comes in as the shot and a second entity.
        void (*change)(Entity& shot, Entity& other);
    };
    const Case cases[] = {
        {"a component destroyed", [](Entity& shot, Entity&) { shot.world().destroy(*shot.getComponent<engine::SpriteRenderer>()); }},
        {"put under a parent", [](Entity& shot, Entity& other) { shot.setParent(&other); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Entity& shot = shoot({5, 5, 0});
        c.step();
        Entity& holder = c.world.createEntity("Holder");
        k.change(shot, holder);
        // Lets the change take full effect before the shot is ended; a destroyed component would
        // otherwise still be waiting to go.
        c.step();
        c.world.destroy(holder);
        c.world.destroy(shot);
        c.step();
        Entity& next = c.spawn(kHeroShot, {1, 1, 0});
        // This check and the next belong to one case each, the parent to the second and the
        // renderer to the first. Neither fault would be noticed by expectFresh.
        EXPECT_EQ(next.parent(), nullptr);
        EXPECT_NE(next.getComponent<engine::SpriteRenderer>(), nullptr);
        expectFresh(next, c);
        c.world.destroy(next);
        c.step();
    }
}
