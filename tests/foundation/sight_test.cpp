// The sight test on real Box2D colliders: what blocks the ray, what does not,
// and where the range ends.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/space_cal_tool.h"
#include "engine/physics/collider.h"
#include "engine/core/entity.h"
#include "engine/physics/rigidbody.h"
#include "support/test_world.h"

using engine::Entity;
using engine::Vec3;
using game::SpaceCalTool;

namespace {

// A field of units and obstacles in a world of its own.
struct Field {
    testing_support::TestWorld t;

    // Layers are looked up by name in the world's own assets, so the tests do not depend on layer
    // numbers.
    int layer(const char* name) { return t.assets.layers().index(name); }

    // The collider gets an entity of its own, and a parent ties it to a unit without giving it a
    // body. The position is one on the field even for a child: callers pass the parent's position
    // to centre the child on it.
    Entity& circle(const char* name, const char* layerName, Vec3 at, float radius, bool trigger = false,
                   Entity* parent = nullptr) {
        Entity& e = t.world->createEntity(name, parent);
        e.setLayer(layer(layerName));
        e.setPosition(at);
        auto& collider = e.addComponent<engine::CircleCollider2D>();
        collider.setRadius(radius);
        collider.setTrigger(trigger);
        return e;
    }
    // A unit: a body with a solid circle on the unit entity itself.
    Entity& unit(const char* name, const char* layerName, Vec3 at, float radius = 1) {
        Entity& e = circle(name, layerName, at, radius);
        e.addComponent<engine::Rigidbody2D>();
        return e;
    }
};

}  // namespace

TEST(Sight, OnlyObstaclesAndTheTargetsOwnSolidCollidersOnItsLayerBlockTheRay) {
    // The target's edge lies 3 from the attacker: range 3 is not enough, 3.5 is.
    struct Case {
        const char* what;
        float range;
        // Adds to a field in which the attacker and the target already stand, so a case can use
        // the target as a parent or change it.
        std::function<void(Field&, Entity& target)> place;
        bool viewable;
    } cases[] = {
        {"a clear line within range", 3.5f, [](Field&, Entity&) {}, true},
        {"the target's edge exactly at the range", 3.0f, [](Field&, Entity&) {}, false},
        {"the target beyond the range", 2.0f, [](Field&, Entity&) {}, false},
        {"an obstacle between", 3.5f, [](Field& s, Entity&) { s.circle("rock", "Obstacle", {1.5f, 0, 0}, 0.3f); },
         false},
        {"an obstacle off the line", 3.5f, [](Field& s, Entity&) { s.circle("rock", "Obstacle", {1.5f, 2, 0}, 0.3f); },
         true},
        {"a nearer third unit on the target's layer", 3.5f,
         [](Field& s, Entity&) { s.unit("other enemy", "EnemyUnit", {1.5f, 0, 0}, 0.3f); }, false},
        {"a nearer unit on another layer", 3.5f,
         [](Field& s, Entity&) { s.unit("friend", "HeroUnit", {1.5f, 0, 0}, 0.3f); }, true},
        {"the target's own sensing areas on its layer", 3.5f,
         [](Field& s, Entity& target) {
             // Around (4, 0) these areas begin at x 1.5 and x 0.5, both nearer than the target's
             // edge at 3. They are on the target's layer too, so only their being triggers keeps
             // them from blocking.
             s.circle("ScannerIn", "EnemyUnit", target.position(), 2.5f, true, &target);
             s.circle("ScannerOut", "EnemyUnit", target.position(), 3.5f, true, &target);
         },
         true},
        {"a third unit's sensing area across the line", 3.5f,
         [](Field& s, Entity&) {
             // The unit itself is 4 above the line and out of the way. Its area of radius 4.5
             // reaches down to y -0.5 and so crosses the ray.
             Entity& other = s.unit("other enemy", "EnemyUnit", {1.5f, 4, 0}, 0.3f);
             s.circle("ScannerIn", "EnemyUnit", other.position(), 4.5f, true, &other);
         },
         true},
        {"a solid child of the target nearer than the target itself", 3.5f,
         [](Field& s, Entity& target) { s.circle("shield", "EnemyUnit", {2.5f, 0, 0}, 0.4f, false, &target); }, false},
        {"the target deactivated", 3.5f, [](Field&, Entity& target) { target.setActive(false); }, false},
    };
    for (const Case& c : cases) {
        // A new field for each case keeps one case's obstacles out of the next. No frame is run
        // before the sight test, so colliders must count as soon as they are placed.
        Field s;
        Entity& attacker = s.unit("attacker", "HeroUnit", {0, 0, 0});
        Entity& target = s.unit("target", "EnemyUnit", {4, 0, 0});
        c.place(s, target);
        EXPECT_EQ(SpaceCalTool::AreObjectsViewableAndWhithinRange(attacker, target, c.range), c.viewable) << c.what;
    }
}

TEST(Sight, TheRayLooksTowardsTheTargetWhereverItStands) {
    Field f;
    Entity& attacker = f.unit("attacker", "HeroUnit", {1, 1, 0});
    // The offset is (-3, 4), a ray that goes left and up. The ranges 4.6 and 4.4 lie 0.1 either
    // side of the edge, so a wrong direction or a distance taken to the centre fails.
    Entity& target = f.unit("target", "EnemyUnit", {-2, 5, 0}, 0.5f);  // 5 away: edge at 4.5
    EXPECT_TRUE(SpaceCalTool::AreObjectsViewableAndWhithinRange(attacker, target, 4.6f));
    EXPECT_FALSE(SpaceCalTool::AreObjectsViewableAndWhithinRange(attacker, target, 4.4f));
    target.setPosition({1, 1.5f, 0});  // overlapping the attacker's own circle, which never blocks
    EXPECT_TRUE(SpaceCalTool::AreObjectsViewableAndWhithinRange(attacker, target, 4.6f));
}

// The result is true for a body that is nearly at rest and false for one that moves. It is also
// false where there is no body to ask, so false alone does not mean that the object is moving.
TEST(Sight, AnObjectIsOnMovementOnlyWhenItsBodyIsNearlyStill) {
    Field f;
    testing_support::TestWorld& t = f.t;
    Entity& still = f.unit("still", "HeroUnit", {0, 0, 0});
    Entity& slow = f.unit("slow", "HeroUnit", {5, 0, 0});
    slow.getComponent<engine::Rigidbody2D>()->setVelocity({0.4f, 0});  // squared 0.16: below 0.2
    Entity& fast = f.unit("fast", "HeroUnit", {10, 0, 0});
    fast.getComponent<engine::Rigidbody2D>()->setVelocity({3, 0});
    Entity& bodiless = t.world->createEntity("bodiless");
    // The reference is taken while the entity lives and kept past its destruction. The frame run
    // below lets the destruction take effect before the reference is used.
    engine::EntityRef gone = t.world->createEntity("gone").ref();
    t.world->destroy(*gone);
    t.run(1);
    EXPECT_TRUE(SpaceCalTool::IsObjectOnMovment(still.ref()));
    EXPECT_TRUE(SpaceCalTool::IsObjectOnMovment(slow.ref()));
    EXPECT_FALSE(SpaceCalTool::IsObjectOnMovment(fast.ref()));
    EXPECT_FALSE(SpaceCalTool::IsObjectOnMovment(bodiless.ref()));
    EXPECT_FALSE(SpaceCalTool::IsObjectOnMovment(gone));
    EXPECT_FALSE(SpaceCalTool::IsObjectOnMovment({}));
}

TEST(Sight, DistanceToATargetCountsToTheEdgeOfItsOwnSolidColliders) {
    Field f;
    Entity& round = f.unit("round", "EnemyUnit", {4, 0, 0});  // radius 1
    // This area's edge is only 1 from the origin. The expected distance of 3 therefore shows that
    // triggers are left out even when they belong to the target.
    f.circle("ScannerOut", "EnemyUnit", round.position(), 3, true, &round);
    Entity& boxed = f.t.world->createEntity("boxed");
    boxed.setPosition({0, 5, 0});
    // The box spans -1..1 by 4..6. From (4, 10) its nearest point is the corner (1, 6), at offsets
    // 3 and 4 and so 5 away; from the origin the lower side is 4 away.
    boxed.addComponent<engine::BoxCollider2D>().setSize({2, 2});
    Entity& bare = f.t.world->createEntity("bare");
    bare.setPosition({3, 4, 0});
    // A point inside a collider gives 0 and not a negative depth. With no collider the distance
    // goes to the position, here (3, 4), which is 5 from the origin.
    struct Case {
        const char* what;
        engine::Vec2 from;
        Entity* target;
        float distance;
    } cases[] = {
        {"a circle, from outside", {0, 0}, &round, 3},
        {"a circle, from inside", {4.5f, 0}, &round, 0},
        {"a box, facing a side", {0, 0}, &boxed, 4},
        {"a box, off a corner", {4, 10}, &boxed, 5},
        {"a box, from inside", {0.5f, 5.5f}, &boxed, 0},
        {"no collider: the position", {0, 0}, &bare, 5},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(SpaceCalTool::DistanceToOwnColliders(c.from, *c.target), c.distance, 1e-5) << c.what;
}
