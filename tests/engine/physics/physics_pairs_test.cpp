// Reports between the kinds of collider pairs a battle has, whatever moves
// each side: a path agent, a body's velocity, or nothing at all.
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/physics_test_support.h"
#include "engine/data/assets.h"
#include "engine/data/layers.h"
#include "engine/navigation/nav_field.h"
#include "engine/navigation/path_agent.h"
#include "engine/physics/rigidbody.h"

using namespace engine;
using testing_support::Probe;
using testing_support::steps;
using testing_support::TestWorld;

namespace {

// Puts pairs of colliders into a world, runs physics steps and checks what one side is told.
// Battlefield supplies the pieces: units walked by a path agent, solid hit areas hung under a
// unit, and trigger areas that carry a Probe. The table test builds one pair per case in a fresh
// Battlefield and matches the Probe's notes against the expected order. The other two tests cover
// a handler that changes the world from inside its report, and a 3D volume.
struct Battlefield {
    Battlefield() { world.createEntity("Field").addComponent<NavField>().size = {10, 10}; }

    // A unit with a body and a root collider, walked by its path agent from `from` to `to`.
    Entity& walker(const std::string& name, Vec2 from, Vec2 to) {
        Entity& e = world.createEntity(name);
        e.setLayer(layers.index("EnemyUnit"));
        e.setPosition({from.x, from.y, 0});
        e.addComponent<Rigidbody2D>();
        e.addComponent<CircleCollider2D>().setRadius(0.2f);
        auto& agent = e.addComponent<PathAgent>();
        agent.maxSpeed = 2;
        agent.setDestination({to.x, to.y, 0});
        return e;
    }

    // The collider is not made a trigger, so the trigger of a pair has to be on the other side.
    // Its radius of 0.3 reaches past the walker's own 0.2, so a shot from outside touches it
    // first.
    Entity& hitArea(Entity& unit) {
        Entity& e = world.createEntity("HitArea", &unit);
        e.setLayer(layers.index("DamageHitArea"));
        e.addComponent<CircleCollider2D>().setRadius(0.3f);
        return e;
    }

    // A circle trigger area with a probe, on `parent` or on its own.
    Probe& area(const std::string& name, Vec2 at, float radius, const char* layer, Entity* parent = nullptr) {
        Entity& e = world.createEntity(name, parent);
        e.setLayer(layers.index(layer));
        e.setPosition({at.x, at.y, 0});
        auto& c = e.addComponent<CircleCollider2D>();
        c.setRadius(radius);
        c.setTrigger(true);
        return e.addComponent<Probe>();
    }

    // The order of these members matters: the world reference is bound from t, and layers from
    // world, so neither may move above what it reads.
    TestWorld t;
    World& world = *t.world;
    const Layers& layers = world.assets().layers();
};

struct PairCase {
    const char* name;
    // Builds the pair; returns the side that must hear the other.
    std::function<Probe&(Battlefield&)> build;
    std::vector<std::string> expected;  // in order, among what that side hears
};

// Looks for the expected lines as a subsequence, so repeats and other lines between them are
// allowed. Hearing enter, stay, stay, leave satisfies enter, stay, leave: the second stay is
// passed over while leave is awaited. An empty expectation passes.
bool heardInOrder(const Probe& p, const std::vector<std::string>& expected) {
    size_t next = 0;
    for (const std::string& h : p.heard)
        if (next < expected.size() && h == expected[next]) ++next;
    return next == expected.size();
}

}  // namespace

TEST(PhysicsPairs, EveryKindOfPairReports) {
    const PairCase cases[] = {
        {"sensing area against a unit walked by its agent",
         [](Battlefield& b) -> Probe& {
             Entity& watcher = b.walker("Watcher", {0, 0}, {0, 0});
             // Passes half a unit above the centre. The radii add up to 1.7, so the overlap runs
             // from about x = -1.62 to 1.62, and the walk ends well outside for the leave.
             b.walker("Enemy", {-4, 0.5f}, {4, 0.5f});
             return b.area("ScannerIn", {0, 0}, 1.5f, "HeroUnit", &watcher);
         },
         {"enter:Enemy", "stay:Enemy", "leave:Enemy"}},
        {"hit area against a projectile",
         [](Battlefield& b) -> Probe& {
             b.hitArea(b.walker("Target", {2, 0}, {2, 0}));
             Probe& shot = b.area("Projectile", {-2, 0}, 0.1f, "Default");
             auto& body = shot.entity().addComponent<Rigidbody2D>();
             body.setBodyType(BodyType::Kinematic);
             // Contact begins 0.1 + 0.3 short of the target, at x = 1.6: 3.6 units at 6 per
             // second, about 30 steps.
             body.setVelocity({6, 0});
             return shot;
         },
         {"enter:HitArea"}},
        {"pickup's area against a unit walked by its agent",
         [](Battlefield& b) -> Probe& {
             // The walk ends at the pickup's centre, so the picker stays inside and no leave is
             // expected.
             b.walker("Picker", {-3, 0}, {0, 0});
             return b.area("Pickup", {0, 0}, 0.3f, "Hill");
         },
         {"enter:Picker", "stay:Picker"}},
        {"debuff area against a hit area",
         [](Battlefield& b) -> Probe& {
             b.hitArea(b.walker("Slowed", {-3, 0}, {3, 0}));
             return b.area("Debuff", {0, 0}, 1, "EnemiesOnlyArea");
         },
         {"enter:HitArea", "leave:HitArea"}},
        {"debuff area against the hit area of a unit without a body",
         [](Battlefield& b) -> Probe& {
             // Neither entity of this pair has a body and neither moves; they overlap from the
             // start, at 0.5 apart with radii of 1 and 0.3.
             Entity& unit = b.world.createEntity("Unit");
             unit.setPosition({0.5f, 0, 0});
             b.hitArea(unit);
             return b.area("Debuff", {0, 0}, 1, "EnemiesOnlyArea");
         },
         {"enter:HitArea"}},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        Battlefield b;
        Probe& listener = c.build(b);
        // Five seconds of steps: the longest walk, 8 units at speed 2, needs at least four.
        steps(b.t, 250);
        EXPECT_TRUE(heardInOrder(listener, c.expected)) << ::testing::PrintToString(listener.heard);
    }
}

TEST(PhysicsPairs, ProjectileHandlerMayDestroyAndSpawnInItsReport) {
    // Game handlers run after Box2D's step, so they may change the world.
    struct Exploding : Component, PhysicsListener {
        // Points at a counter in the test body, which outlives this component when the handler
        // destroys its entity.
        int* hits = nullptr;
        void onTriggerEnter(Collider& other) override {
            ++*hits;
            Entity& blast = world().createEntity("Blast");
            blast.setPosition(other.entity().position());
            blast.addComponent<Rigidbody2D>();
            blast.addComponent<CircleCollider2D>().setRadius(1);
            world().destroy(entity());
        }
    };
    Battlefield b;
    b.hitArea(b.walker("Target", {2, 0}, {2, 0}));
    Entity& shot = b.world.createEntity("Projectile");
    shot.setPosition({-2, 0, 0});
    auto& body = shot.addComponent<Rigidbody2D>();
    body.setBodyType(BodyType::Kinematic);
    body.setVelocity({6, 0});
    auto& trigger = shot.addComponent<CircleCollider2D>();
    trigger.setRadius(0.1f);
    trigger.setTrigger(true);
    int hits = 0;
    shot.addComponent<Exploding>().hits = &hits;
    // Taken before the steps, because the plain reference to the shot must not be used once the
    // shot is destroyed; the ref can still be asked whether it exists.
    EntityRef shotRef = shot.ref();
    steps(b.t, 60);
    EXPECT_GE(hits, 1);
    EXPECT_FALSE(shotRef.exists());
    EXPECT_NE(b.world.findByName("Blast"), nullptr);
}

TEST(PhysicsPairs, TriggerVolumeReportsToItsOwnHookOnly) {
    Battlefield b;
    Entity& volume = b.world.createEntity("Volume");
    volume.addComponent<TriggerVolume3D>().setSize({1, 1});
    Probe& heard = volume.addComponent<Probe>();
    Entity& unit = b.walker("Visitor", {-3, 0}, {0, 0});
    Probe& visitor = unit.addComponent<Probe>();
    steps(b.t, 150);
    // The whole list is compared, so a second enter or a 2D report on the volume would fail as
    // well. The visitor arrives after about 75 of the 150 steps and then stands inside.
    EXPECT_EQ(heard.heard, std::vector<std::string>{"enter3d:Visitor"});
    EXPECT_TRUE(visitor.heard.empty());
}
