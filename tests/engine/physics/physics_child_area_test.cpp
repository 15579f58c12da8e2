// Trigger areas on a unit's children (its sensing circles, its hit area):
// they go wherever the unit goes, turned with it, meet other units and never
// their own unit.
#include <gtest/gtest.h>

#include "engine/physics/physics_test_support.h"
#include "engine/data/assets.h"
#include "engine/data/layers.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

using namespace engine;
using testing_support::Probe;
using testing_support::steps;
using testing_support::TestWorld;

namespace {

struct Units {
    Entity& unit(const std::string& name, Vec2 at, const char* layer, BodyType type = BodyType::Kinematic) {
        Entity& e = world.createEntity(name);
        e.setLayer(layers.index(layer));
        e.setPosition({at.x, at.y, 0});
        e.addComponent<Rigidbody2D>().setBodyType(type);
        e.addComponent<CircleCollider2D>().setRadius(0.2f);
        return e;
    }

    // A unit whose sensing circle sits one unit ahead of it (+y), half by
    // its entity's place and half by the circle's offset, with its hit area
    // round it.
    Entity& watcher(Vec2 at, BodyType type) {
        Entity& self = unit("Self", at, "EnemyUnit", type);
        Entity& hit = world.createEntity("HitArea", &self);
        hit.setLayer(layers.index("DamageHitArea"));
        auto& hitArea = hit.addComponent<CircleCollider2D>();
        hitArea.setRadius(0.35f);
        hitArea.setTrigger(true);
        Entity& sense = world.createEntity("Sensing", &self);
        sense.setLayer(layers.index("Sensing"));
        sense.setLocalPosition({0, 0.5f, 0});
        auto& area = sense.addComponent<CircleCollider2D>();
        area.setOffset({0, 0.5f});
        area.setRadius(1.5f);
        area.setTrigger(true);
        sensing = &sense.addComponent<Probe>();
        return self;
    }

    TestWorld t;
    World& world = *t.world;
    const Layers& layers = world.assets().layers();
    Probe* sensing = nullptr;
};

}  // namespace

TEST(ChildArea, FollowsItsUnitWhateverMovesItAndNeverSeesItsOwnUnit) {
    for (BodyType type : {BodyType::Kinematic, BodyType::Dynamic}) {
        SCOPED_TRACE(type == BodyType::Kinematic ? "kinematic" : "dynamic");
        Units u;
        u.unit("Other", {0, 1}, "HeroUnit");
        Entity& self = u.watcher({-5, 0}, type);
        self.getComponent<Rigidbody2D>()->setVelocity({5, 0});
        steps(u.t, 100);  // from x = -5 to x = 5, the circle passing over the other unit
        EXPECT_EQ(u.sensing->heard.front(), "enter:Other");
        EXPECT_EQ(u.sensing->heard.back(), "leave:Other");
        EXPECT_EQ(u.sensing->count("enter:Other"), 1);
        // Inside while the centre is within 1.7 of the other unit: 3.4 at 5 per second.
        EXPECT_NEAR(u.sensing->count("stay:Other"), 34, 3);
        EXPECT_FALSE(u.sensing->has("enter:Self") || u.sensing->has("enter:HitArea")) << "its own unit";
    }
}

TEST(ChildArea, TurnsWithItsUnitAndQueriesFindItWhereTheUnitIsNow) {
    Units u;
    Entity& self = u.watcher({0, 0}, BodyType::Kinematic);
    u.unit("Behind", {0, -4}, "HeroUnit");
    steps(u.t, 2);
    EXPECT_TRUE(u.sensing->heard.empty());

    // Turned round and moved, the circle ahead of it is now at (0, -3).
    self.setPosition({0, -2, 0});
    self.setRotation(180);
    PhysicsSystem& physics = *u.world.system<PhysicsSystem>();
    RaycastHit hit = physics.raycast({5, -3}, {-1, 0}, 10, u.layers.mask({"Sensing"}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.entity->name(), "Sensing");
    EXPECT_NEAR(hit.point.x, 1.5f, 1e-3f) << "before any step";

    steps(u.t, 2);
    EXPECT_EQ(u.sensing->heard.front(), "enter:Behind");
}

TEST(ChildArea, ASolidChildColliderTurnedTriggerReportsAsAnArea) {
    Units u;
    u.unit("Other", {0, 1}, "HeroUnit");
    Entity& self = u.unit("Self", {0, 0}, "EnemyUnit");
    Entity& shield = u.world.createEntity("Shield", &self);
    shield.setLayer(u.layers.index("Sensing"));
    auto& circle = shield.addComponent<CircleCollider2D>();
    circle.setRadius(1.5f);
    Probe& heard = shield.addComponent<Probe>();
    steps(u.t, 2);
    EXPECT_EQ(heard.heard, std::vector<std::string>{"collide:Other"});
    heard.heard.clear();
    circle.setTrigger(true);
    steps(u.t, 2);
    EXPECT_EQ(heard.heard.front(), "enter:Other");
    EXPECT_TRUE(heard.has("stay:Other"));
    heard.heard.clear();
    circle.setTrigger(false);
    steps(u.t, 2);
    EXPECT_EQ(heard.heard, (std::vector<std::string>{"leave:Other", "collide:Other"}));
}
