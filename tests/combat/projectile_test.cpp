// Projectiles against real hit areas: what a hit does for each member of the
// family, and the spawners' cycling and weighted choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "combat/combat_world.h"
#include "combat/projectile.h"
#include "combat/projectile_explosion.h"
#include "combat/projectile_melee.h"
#include "combat/projectile_multi.h"
#include "combat/projectile_pool.h"
#include "engine/data/assets.h"
#include "engine/physics/collider.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/core/world.h"
#include "units/health.h"

using combat_testing::CombatWorld;
using engine::Entity;
using engine::Vec2;
using engine::Vec3;
using game::Projectile;

namespace {

constexpr float kFullHealth = 9;  // the test enemy's

// Runs frame by frame and lists the root entities that appeared, in order.
std::vector<Entity*> spawnedOver(CombatWorld& w, double seconds) {
    // Holds references rather than pointers, since an entity may be destroyed while the frames
    // run.
    std::vector<engine::EntityRef> seen;
    for (Entity* e : w.world.allEntities()) seen.push_back(e->ref());
    std::vector<engine::EntityRef> appeared;
    // The small margin keeps rounding in the summed frame times from adding one frame too many.
    double end = w.world.clock().realTime() + seconds - 1e-9;
    while (w.world.clock().realTime() < end) {
        w.t.run(1);
        for (Entity* e : w.world.allEntities())
            if (!e->parent() && std::find(seen.begin(), seen.end(), e->ref()) == seen.end()) {
                // Marked as seen at once, so an entity is listed only in the frame it first
                // appears.
                seen.push_back(e->ref());
                appeared.push_back(e->ref());
            }
    }
    // Resolved only at the end: whatever appeared and was destroyed meanwhile is left out, so the
    // result can be shorter than the number of spawns.
    std::vector<Entity*> alive;
    for (engine::EntityRef r : appeared)
        if (Entity* e = r.get()) alive.push_back(e);
    return alive;
}

// The shooter stands at y = -30, far from the targets near the origin, and only lends its side to
// the shots. Units of its template count as friends, those of the enemy template as targets.
struct ProjectileFixture : ::testing::Test {
    CombatWorld c;
    Entity& shooter = c.spawn(combat_testing::kUnit, {0, -30, 0});

    Entity& enemyAt(Vec3 at) { return c.spawn(combat_testing::kEnemy, at); }
    Entity& friendAt(Vec3 at) { return c.spawn(combat_testing::kUnit, at); }
    // Health sits on a child of the unit, hence the search through the children. The unit must
    // have one, as the result is not checked.
    static float health(const Entity& unit) { return unit.getComponentInChildren<game::Health>()->GetCurrentHealth(); }

    // Spawns a projectile as a spawner would: velocity, attacker, damage.
    template <typename P = Projectile>
    P& fire(const std::string& templ, Vec3 at, Vec2 velocity, float damage = 2) {
        // The values set below replace those of the template, and they are in place before the
        // next frame. The template must carry a rigid body and a component of type P.
        Entity& e = c.spawn(templ, at);
        e.getComponent<engine::Rigidbody2D>()->setVelocity(velocity);
        P& p = *e.getComponent<P>();
        p.attacker = shooter.ref();
        p.shootDamege = damage;
        return p;
    }
    size_t countNamed(const std::string& name) const {
        size_t n = 0;
        // Skips entities already marked for destruction, which may still be in the world's list.
        for (Entity* e : c.world.allEntities()) n += e->name() == name && !e->isDestroyPending();
        return n;
    }
    void settle() { c.step(); }
};

}  // namespace

TEST_F(ProjectileFixture, ABasicShotEnteringTwoEnemiesInOneStepHitsOneUnlessItPierces) {
    for (bool piercing : {false, true}) {
        // The enemies stand 0.8 apart and the motionless shot appears halfway, 0.4 from each, so
        // it touches both hit areas in the same physics step.
        Entity& a = enemyAt({10, 0, 0});
        Entity& b = enemyAt({10.8f, 0, 0});
        settle();
        Projectile& shot = fire(combat_testing::kBullet, {10.4f, 0, 0}, {});
        shot.isPiercing = piercing;
        // Taken now because the shot is expected to be gone when its existence is checked.
        engine::EntityRef ref = shot.entityRef();
        settle();
        // Summed because either enemy may be the one hit. With damage 2, one hit makes 2 and two
        // hits make 4.
        float lost = (kFullHealth - health(a)) + (kFullHealth - health(b));
        EXPECT_FLOAT_EQ(lost, piercing ? 4.0f : 2.0f) << (piercing ? "piercing" : "non-piercing");
        EXPECT_FALSE(ref.exists()) << "gone after the frame of its hit";
        // The second round places its enemies at the same spots, so the first pair has to be gone
        // by then.
        c.world.destroy(a);
        c.world.destroy(b);
        settle();
    }
}

TEST_F(ProjectileFixture, AShotPassesAFriendsHitAreaAndHitsTheEnemyBehindWithAHitEffectOnlyIfItHasOne) {
    Entity& buddy = friendAt({0, 0, 0});
    Entity& enemy = enemyAt({0, 3, 0});
    settle();
    float buddyFull = health(buddy);
    // At 6 units a second from y = -1.5 the shot is near y = 0.3 after 0.3 s, past the friend's
    // centre, and after 0.8 s would be near 3.3, so it has met the enemy at 3 by then.
    Projectile& shot = fire(combat_testing::kBullet, {0, -1.5f, 0}, {0, 6});
    engine::EntityRef ref = shot.entityRef();
    c.t.runSeconds(0.3);
    EXPECT_FLOAT_EQ(health(buddy), buddyFull);
    EXPECT_TRUE(ref.exists()) << "flies on through the friend";
    c.t.runSeconds(0.5);
    EXPECT_FLOAT_EQ(health(enemy), kFullHealth - 2);
    EXPECT_EQ(countNamed("HitSpark"), 0u) << "no hit effect template, nothing spawned";

    // Starts beyond the friend, so 0.3 s and 1.8 units are enough to reach the enemy. Only this
    // shot is given a hit effect, which makes the single spark its own.
    Projectile& second = fire(combat_testing::kBullet, {0, 1.5f, 0}, {0, 6});
    second.HitEffectObject.ptr = c.t.assets.loadTemplate("templates/combat/HitSpark.json");
    c.t.runSeconds(0.3);
    ASSERT_EQ(countNamed("HitSpark"), 1u);
    EXPECT_FLOAT_EQ(c.world.findByName("HitSpark")->position().z, -1) << "one below the projectile";
}

namespace {
// Writes to a journal owned by the test. The journal is held by reference, so it must outlive the
// debuff, and two debuffs sharing one journal show their relative order.
struct RecordingDebuff : game::DeBuff {
    RecordingDebuff(std::vector<std::string>& journal, std::string name) : journal(journal), name(std::move(name)) {}
    void activeDebuff(engine::EntityRef target) override { journal.push_back(name + " on " + target->name()); }
    std::vector<std::string>& journal;
    std::string name;
};
}  // namespace

TEST_F(ProjectileFixture, OnlyTheBasicHitAppliesItsDebuffsInTheOrderTheyCame) {
    std::vector<std::string> journal;
    RecordingDebuff slow(journal, "slow"), tint(journal, "tint");
    Entity& enemy = enemyAt({0, 3, 0});
    enemy.setName("Enemy");
    settle();
    // One unit below the enemy, a sixth of a second of flight at speed 6.
    Projectile& shot = fire(combat_testing::kBullet, {0, 2, 0}, {0, 6});
    shot.addDebuff(slow);
    shot.addDebuff(tint);
    c.t.runSeconds(0.3);
    EXPECT_EQ(journal, (std::vector<std::string>{"slow on Enemy", "tint on Enemy"}));

    journal.clear();
    // Explosion and melee get a debuff registered in the same way, so an empty journal shows that
    // their hits don't apply it.
    for (const char* templ : {"templates/combat/Explosion.json", "templates/combat/Melee.json"}) {
        Projectile& other = fire(templ, {0, 2, 0}, {0, 6});
        other.addDebuff(slow);
    }
    c.t.runSeconds(0.3);
    // The basic shot already took 2 of the 9, so only a value below 7 proves that these hits
    // landed. Without it the empty journal could just mean two misses.
    EXPECT_LT(health(enemy), kFullHealth - 2) << "they did hit";
    EXPECT_TRUE(journal.empty());
}

TEST_F(ProjectileFixture, AnExplosionIgnoresFriendsThenDamagesEveryEnemyHitAreaInItsRadiusOnce) {
    Entity& buddy = friendAt({0, 0, 0});
    Entity& near = enemyAt({3, 0, 0});
    Entity& far = enemyAt({4.5f, 0, 0});  // beyond the first contact, within the radius
    // Tag and layer are both set to what projectiles look for, so this child counts as a hit area
    // of the far enemy next to the one it already has.
    Entity& second = c.world.createEntity("SecondHitArea", &far);
    second.setTag(Projectile::kHitAreaTag);
    second.setLayer(c.layer(Projectile::kHitAreaLayer));
    auto& area = second.addComponent<engine::CircleCollider2D>();
    area.setRadius(0.3f);
    area.setTrigger(true);
    settle();
    float buddyFull = health(buddy);
    // Starts after settling, so the counts below cover just the flight of the blast.
    engine::LogCapture log;
    // Starts left of the friend and flies to about x = 8 in 2 s, so it crosses the friend first
    // and both enemies afterwards.
    auto& blast = fire<game::ProjectileExplosion>("templates/combat/Explosion.json", {-2, 0, 0}, {5, 0});
    engine::EntityRef ref = blast.entityRef();
    c.t.runSeconds(2);
    EXPECT_FLOAT_EQ(health(buddy), buddyFull);
    // The blast goes on through both enemies after its first contact, yet each hit area is charged
    // once: 9 - 2 = 7 here, and 9 - 4 = 5 for the far enemy with its two areas.
    EXPECT_FLOAT_EQ(health(near), kFullHealth - 2);
    EXPECT_FLOAT_EQ(health(far), kFullHealth - 4) << "two hit areas in the circle, two hits";
    EXPECT_EQ(log.count(engine::LogLevel::Message, "BB"), 1u);
    EXPECT_GE(log.count(engine::LogLevel::Message, "AA"), 3u) << "every hit area it touched";
    EXPECT_TRUE(ref.exists()) << "an explosion flies on";
}

TEST_F(ProjectileFixture, AnExplosionEndsAtAnObstacle) {
    // A solid collider without a body. Its near edge is at x = 2.5, which the blast's centre
    // reaches in half a second at speed 5.
    Entity& wall = c.circle("Wall", "Obstacle", "Obstacle", {3, 0, 0}, 0.5f, false, false);
    (void)wall;
    settle();
    auto& blast = fire<game::ProjectileExplosion>("templates/combat/Explosion.json", {0, 0, 0}, {5, 0});
    engine::EntityRef ref = blast.entityRef();
    c.t.runSeconds(1);
    EXPECT_FALSE(ref.exists());
}

TEST_F(ProjectileFixture, AMeleeBlowLandsInsideTheHitAreaAndTheMeleeStaysForItsLifeTime) {
    Entity& enemy = enemyAt({1.5f, 0, 0});
    settle();
    // The blow doesn't move: the enemy's hit area already overlaps it where it is placed.
    auto& blow = fire<game::ProjectileMelee>("templates/combat/Melee.json", {0, 0, 0}, {});
    engine::EntityRef ref = blow.entityRef();
    settle();
    EXPECT_FLOAT_EQ(health(enemy), kFullHealth - 2);
    // The melee template brings its own hit effect, as none is assigned here.
    Entity* spark = c.world.findByName("HitSpark");
    ASSERT_NE(spark, nullptr);
    // The edge at x = 1, pushed on by 0.2 x 1.5 squared; z 0, less 1.
    EXPECT_NEAR(spark->position().x, 1.45f, 1e-3f);
    EXPECT_NEAR(spark->position().y, 0, 1e-4f);
    EXPECT_FLOAT_EQ(spark->position().z, -1);
    // Unlike a basic shot, the blow outlives the frame of its hit.
    EXPECT_TRUE(ref.exists());
    c.t.runSeconds(0.5);
    EXPECT_FALSE(ref.exists()) << "ended by its life time";
}

TEST_F(ProjectileFixture, AMultiSpawnsWhileItsCounterIsBelowTheAmountCyclingTemplatesAndOffsets) {
    // The counter starts at 0 and a shot is spawned while it is below the amount. An amount of 2.5
    // therefore gives three shots, for 0, 1 and 2, and an amount of 4 gives a fourth that wraps
    // round to the first template.
    struct Case {
        float amount;
        std::vector<std::string> names;
    } cases[] = {{0, {}}, {2.5f, {"Bullet", "Explosion", "Melee"}}, {4, {"Bullet", "Explosion", "Melee", "Bullet"}}};
    for (const Case& k : cases) {
        // A fresh world for each case, so shots left from one case can't be counted in the next.
        CombatWorld w;
        Entity& shooterHere = w.spawn(combat_testing::kUnit, {0, 0, 0});
        auto templ = w.t.assets.loadTemplate("templates/combat/Multi.json");
        // Its start hook waits for the next frame, so the amount can still be set.
        Entity& multi = engine::instantiate(w.world, *templ, {0, 1, 0}, 0);
        auto& m = *multi.getComponent<game::ProjectileMulti>();
        m.amount = k.amount;
        m.attacker = shooterHere.ref();
        m.shootDamege = 5;
        // Kept as references because the multi destroys itself when done. They also exclude it and
        // the shooter from the spawn list.
        const engine::EntityRef multiRef = multi.ref(), shooterRef = shooterHere.ref();
        engine::LogCapture log;
        std::vector<Entity*> shots;
        std::vector<std::string> spawned;
        std::vector<engine::EntityRef> seen;
        double end = w.world.clock().realTime() + 0.6;
        while (w.world.clock().realTime() < end) {
            w.t.run(1);
            // Looks after every frame, so the names are collected in the order of spawning, which
            // the cycling check depends on.
            for (Entity* e : w.world.allEntities())
                if (!e->parent() && e->ref() != multiRef && e->ref() != shooterRef &&
                    std::find(seen.begin(), seen.end(), e->ref()) == seen.end()) {
                    seen.push_back(e->ref());
                    spawned.push_back(e->name());
                    shots.push_back(e);
                }
        }
        EXPECT_EQ(spawned, k.names) << "amount " << k.amount;
        EXPECT_FALSE(multiRef.exists()) << "amount " << k.amount;
        // Only four shots go twice through the two offsets, so this case shows the offset cycle as
        // well as the template cycle.
        if (k.amount == 4) {
            std::vector<std::string> offsets, directions;
            for (const auto& line : log.lines()) {
                if (line.text.starts_with("AA: ")) offsets.push_back(line.text);
                if (line.text.starts_with("BB: ")) directions.push_back(line.text);
            }
            EXPECT_EQ(offsets, (std::vector<std::string>{"AA: 0", "AA: 90", "AA: 0", "AA: 90"}));
            EXPECT_EQ(directions, std::vector<std::string>(4, "BB: (0, 0, 0)"));
            auto* first = shots[0]->getComponent<Projectile>();
            // Attacker and damage set on the multi must be handed on to what it spawns.
            EXPECT_EQ(first->attacker, shooterRef);
            EXPECT_FLOAT_EQ(first->shootDamege, 5);
        }
    }
}

TEST_F(ProjectileFixture, AMultiSwingsEachShotAroundTheAttackerAndSendsItAlongItsHeading) {
    auto& m = *c.spawn("templates/combat/Multi.json", {0, -29, 0}).getComponent<game::ProjectileMulti>();
    m.attacker = shooter.ref();  // at (0, -30): the multi sits one unit above it
    m.amount = 2;
    m.lockRotation = false;
    // Without a delay both shots come within the 0.1 s watched below.
    m.delayBetweenProjSpawn = 0;
    // The offsets are 0 and 90 degrees. The first shot stays above the attacker and heads along
    // +y. For the second, the arm (0, 1) from the attacker turns into (-1, 0), so it starts at
    // (-1, -30) and heads along -x.
    std::vector<Entity*> shots = spawnedOver(c, 0.1);
    ASSERT_EQ(shots.size(), 2u);
    Entity& straight = *shots[0];
    Entity& swung = *shots[1];
    // Each has flown on since, along its own line.
    EXPECT_NEAR(straight.position().x, 0, 1e-4f);
    EXPECT_GT(straight.position().y, -29);
    EXPECT_NEAR(swung.position().y, -30, 1e-4f) << "a quarter turn about the attacker";
    // It started at x = -1 and has moved outwards since, hence strictly less.
    EXPECT_LT(swung.position().x, -1);
    Vec2 v0 = straight.getComponent<engine::Rigidbody2D>()->velocity();
    Vec2 v1 = swung.getComponent<engine::Rigidbody2D>()->velocity();
    EXPECT_NEAR(v0.y, 6, 1e-4f);
    EXPECT_NEAR(v1.x, -6, 1e-4f) << "unlocked, it flies along its swung heading";
}

TEST_F(ProjectileFixture, APoolDrawsItsCandidatesByWeight) {
    Entity& holder = c.world.createEntity("holder");
    auto& pool = holder.addComponent<game::ProjectilePool>();
    for (const char* t : {combat_testing::kBullet, "templates/combat/Explosion.json", "templates/combat/Melee.json"})
        pool._projPool.push_back({c.t.assets.loadTemplate(t)});
    // Three candidates but two weights: the one left out counts as 1. The total is 5, so the
    // shares are 3/5, 1/5 and 1/5.
    pool._priorityListOfProjectileType = {3, 1};
    // A fixed seed makes the draws repeatable. For 5000 draws the spread of a share is about
    // 0.007, so the tolerance of 0.03 leaves ample room.
    c.world.random().reseed(42);
    std::array<int, 3> drawn{};
    const int draws = 5000;
    for (int i = 0; i < draws; ++i) ++drawn[pool.getProiIndexByPriority()];
    EXPECT_NEAR(drawn[0] / double(draws), 0.6, 0.03);
    EXPECT_NEAR(drawn[1] / double(draws), 0.2, 0.03);
    EXPECT_NEAR(drawn[2] / double(draws), 0.2, 0.03);
    // Zero and negative weights both count as no chance at all. The result is then -1, which a
    // caller must check before using it as an index.
    pool._priorityListOfProjectileType = {0, -1, 0};
    EXPECT_EQ(pool.getProiIndexByPriority(), -1) << "nothing to draw";
}

TEST_F(ProjectileFixture, APoolFiresItsPickAlongItsFacingLowerInZAndGoes) {
    Entity& e = c.spawn("templates/combat/Pool.json", {2, 2, 0}, 90);
    auto& pool = *e.getComponent<game::ProjectilePool>();
    pool.attacker = shooter.ref();
    pool.shootDamege = 50;
    // Leaves a single possible pick, so the result doesn't depend on the random state.
    pool._priorityListOfProjectileType = {0, 1, 0};  // only the explosion
    const engine::EntityRef poolRef = e.ref();
    // One frame is enough for the pool to fire and remove itself.
    c.t.run(1);
    Entity* shot = c.world.findByName("Explosion");
    ASSERT_NE(shot, nullptr);
    EXPECT_FALSE(poolRef.exists());
    EXPECT_FLOAT_EQ(shot->position().z, -2);
    EXPECT_NEAR(shot->rotation(), 90, 1e-3f);
    Vec2 v = shot->getComponent<engine::Rigidbody2D>()->velocity();
    EXPECT_NEAR(v.x, -7, 1e-4f) << "facing 90 is -x; the speed of index 1";
    auto* p = shot->getComponent<Projectile>();
    EXPECT_EQ(p->attacker, shooter.ref());
    // The pool's own 50 must not reach the shot, while the attacker does.
    EXPECT_FLOAT_EQ(p->shootDamege, 0) << "keeps its own template's damage";
}

TEST_F(ProjectileFixture, AProjectileGoesWhenItsLifeTimeRunsOut) {
    // Motionless and far from any unit, so nothing but its life time can end it. The checks at 2.9
    // s and 3.1 s bracket that time.
    Projectile& shot = fire(combat_testing::kBullet, {20, 20, 0}, {});
    engine::EntityRef ref = shot.entityRef();
    c.t.runSeconds(2.9);
    EXPECT_TRUE(ref.exists());
    c.t.runSeconds(0.2);
    EXPECT_FALSE(ref.exists());
}
