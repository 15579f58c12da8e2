// Ray casts, point and circle overlaps against the real Box2D world.
#include <gtest/gtest.h>

#include "engine/physics/physics_test_support.h"
#include "engine/data/assets.h"
#include "engine/data/layers.h"
#include "engine/core/log.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

using namespace engine;
using testing_support::steps;
using testing_support::TestWorld;

namespace {

// Asks the physics system for rays, points and circles against colliders placed by `box` and
// `unit`, and compares the answers by entity name. Boxes are 1 by 1 without a body, so their edges
// lie 0.5 from the centre; units have a kinematic body and a circle of radius 0.3. Several tests
// query before any step, or between a change and the next step, because answers must reflect the
// world as it is at the call.
struct QueryFixture : ::testing::Test {
    Entity& box(const std::string& name, Vec2 at, const char* layer, bool trigger = false) {
        Entity& e = world.createEntity(name);
        e.setLayer(layers.index(layer));
        e.setPosition({at.x, at.y, 0});
        auto& c = e.addComponent<BoxCollider2D>();
        c.setSize({1, 1});
        c.setTrigger(trigger);
        return e;
    }

    Entity& unit(const std::string& name, Vec2 at, const char* layer) {
        Entity& e = world.createEntity(name);
        e.setLayer(layers.index(layer));
        e.setPosition({at.x, at.y, 0});
        e.addComponent<Rigidbody2D>().setBodyType(BodyType::Kinematic);  // a solid field would push a dynamic one off
        e.addComponent<CircleCollider2D>().setRadius(0.3f);
        return e;
    }

    // Keeps the order of the hits, so comparing its result checks the sorting as well as the set.
    std::vector<std::string> names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const RaycastHit& h : hits) out.push_back(h.entity->name());
        return out;
    }

    uint32_t mask(std::initializer_list<std::string_view> names) const { return layers.mask(names); }

    // Declared first because the members below are initialised from it, in this order.
    TestWorld t;
    World& world = *t.world;
    const Layers& layers = world.assets().layers();
    PhysicsSystem& physics = *world.system<PhysicsSystem>();
};

}  // namespace

TEST_F(QueryFixture, RaycastTakesTheNearestColliderOfTheMaskWhateverTheOrderOfCreation) {
    // Created before the nearer box, so an answer that followed creation order would give the
    // wrong one.
    box("Far", {6, 0}, "Obstacle");
    box("Near", {4, 0}, "Obstacle");
    box("OtherLayer", {2, 0}, "Terrain");
    uint32_t obstacles = mask({"Obstacle"});

    RaycastHit hit = physics.raycast({0, 0}, {1, 0}, 10, obstacles);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.entity->name(), "Near");
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f) << "to the collider's edge";
    EXPECT_NEAR(hit.point.x, 3.5f, 1e-4f);
    EXPECT_EQ(hit.collider, hit.entity->getComponent<BoxCollider2D>());

    // With Terrain in the mask the box at x = 2 counts too, and its edge at 1.5 comes before
    // Near's at 3.5.
    EXPECT_EQ(physics.raycast({0, 0}, {1, 0}, 10, mask({"Obstacle", "Terrain"})).entity->name(), "OtherLayer");
    EXPECT_FALSE(physics.raycast({0, 0}, {-1, 0}, 10, obstacles)) << "nothing behind";
    EXPECT_FALSE(physics.raycast({0, 0}, {1, 0}, 10, mask({"HeroUnit"})));
    // The direction is 3 long here, not a unit vector; both boxes are still found, nearest first.
    EXPECT_EQ(names(physics.raycastAll({0, 0}, {3, 0}, 10, obstacles)), (std::vector<std::string>{"Near", "Far"}));
    // Seen from x = 10 the order reverses: the edges are at 6.5, 4.5 and 2.5, so 3.5, 5.5 and 7.5
    // away. The mask ~0u takes in every layer.
    EXPECT_EQ(names(physics.raycastAll({10, 0}, {-1, 0}, 10, ~0u)),
              (std::vector<std::string>{"Far", "Near", "OtherLayer"}));
}

TEST_F(QueryFixture, RaycastReachesExactlyItsLengthAndNoFurther) {
    box("Target", {3.5f, 0}, "EnemyUnit");  // its near edge is 3 away
    uint32_t enemies = mask({"EnemyUnit"});
    RaycastHit atRange = physics.raycast({0, 0}, {1, 0}, 3, enemies);
    ASSERT_TRUE(atRange) << "a hit exactly at the end counts; the caller compares";
    EXPECT_NEAR(atRange.distance, 3, 1e-4f);
    EXPECT_FALSE(physics.raycast({0, 0}, {1, 0}, 2.99f, enemies));
    // On a ray at y = 0.5, with its near edge 499.5 away. Target's layer is not in the mask, so it
    // can't stop the ray first.
    box("Distant", {500, 0.5f}, "Obstacle");
    EXPECT_EQ(physics.raycast({0, 0.5f}, {1, 0}, PhysicsSystem::kUnlimited, mask({"Obstacle"})).entity->name(),
              "Distant");
}

TEST_F(QueryFixture, TriggerSwitchDecidesWhetherTriggerAreasStopARay) {
    box("Area", {2, 0}, "Obstacle", true);
    box("Wall", {4, 0}, "Obstacle");
    uint32_t obstacles = mask({"Obstacle"});
    EXPECT_EQ(physics.raycast({0, 0}, {1, 0}, 10, obstacles, QueryTriggers::Include).entity->name(), "Area");
    EXPECT_EQ(physics.raycast({0, 0}, {1, 0}, 10, obstacles, QueryTriggers::Ignore).entity->name(), "Wall");
    EXPECT_EQ(names(physics.raycastAll({0, 0}, {1, 0}, 10, obstacles, QueryTriggers::Ignore)),
              std::vector<std::string>{"Wall"});
    // The point lies inside the trigger area and well short of Wall, whose edge is at 3.5, so
    // ignoring triggers leaves nothing.
    EXPECT_TRUE(physics.overlapPoint({2, 0}, obstacles, QueryTriggers::Ignore).empty());
    EXPECT_EQ(physics.overlapCircle({2, 0}, 0.1f, obstacles, QueryTriggers::Include).size(), 1u);
}

TEST_F(QueryFixture, QueriesSeeCollidersAddedMovedAndSwitchedOffSinceTheLastStep) {
    Entity& wall = box("Wall", {4, 0}, "Obstacle");
    uint32_t obstacles = mask({"Obstacle"});
    // No step has run yet, so a collider just added must already be found.
    ASSERT_TRUE(physics.raycast({0, 0}, {1, 0}, 10, obstacles));
    steps(t, 1);
    // The box now spans y from 4.5 to 5.5, clear of the ray along y = 0. The miss has to show
    // without another step.
    wall.setPosition({4, 5, 0});
    EXPECT_FALSE(physics.raycast({0, 0}, {1, 0}, 10, obstacles));
    // Back in the ray's path, so that the next miss can come from the disabled collider alone.
    wall.setPosition({4, 0, 0});
    wall.getComponent<BoxCollider2D>()->setEnabled(false);
    EXPECT_FALSE(physics.raycast({0, 0}, {1, 0}, 10, obstacles));
    // Enabled again for the same reason: the last miss must come from the inactive entity.
    wall.getComponent<BoxCollider2D>()->setEnabled(true);
    wall.setActive(false);
    EXPECT_FALSE(physics.raycast({0, 0}, {1, 0}, 10, obstacles));
}

TEST_F(QueryFixture, AQueryForOtherLayersInBetweenLeavesNothingBehind) {
    // A unit moved, a query for another layer, then one for the unit's: it is where it went.
    Entity& wall = box("Wall", {0, 5}, "Obstacle");
    Entity& hero = unit("Hero", {4, 0}, "HeroUnit");
    steps(t, 1);
    hero.setPosition({6, 0, 0});
    // Runs while the hero's move is still pending. A query that skips the hero's layer must not
    // mark that move as dealt with.
    EXPECT_TRUE(physics.raycast({0, 0}, {0, 1}, 10, mask({"Obstacle"})));
    RaycastHit hit = physics.raycast({0, 0}, {1, 0}, 10, mask({"HeroUnit"}));
    ASSERT_TRUE(hit);
    // 6 - 0.3 = 5.7; the place before the move would give 3.7.
    EXPECT_NEAR(hit.point.x, 5.7f, 1e-3f);

    // A body that had no collider yet when such a query passed it by.
    Entity& enemy = world.createEntity("Enemy");
    enemy.setLayer(layers.index("EnemyUnit"));
    enemy.setPosition({0, -4, 0});
    enemy.addComponent<Rigidbody2D>().setBodyType(BodyType::Kinematic);
    steps(t, 1);
    // Moved while it has a body but no collider, then passed by a query for another layer. The
    // collider added afterwards must sit at the new place: its edge is at -6 + 0.3 = -5.7, where
    // the old place would give -3.7.
    enemy.setPosition({0, -6, 0});
    EXPECT_TRUE(physics.raycast({0, 0}, {0, 1}, 10, mask({"Obstacle"})));
    enemy.addComponent<CircleCollider2D>().setRadius(0.3f);
    hit = physics.raycast({0, 0}, {0, -1}, 10, mask({"EnemyUnit"}));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.y, -5.7f, 1e-3f);
    EXPECT_EQ(&wall, physics.raycast({0, 0}, {0, 1}, 10, mask({"Obstacle"})).entity);
}

TEST_F(QueryFixture, PointQueryPutsAUnitBeforeTheFieldItStandsOn) {
    // Created first and covering every point asked about, so it would lead the lists if creation
    // order decided.
    Entity& field = box("Field", {0, 0}, "Terrain");
    field.getComponent<BoxCollider2D>()->setSize({20, 20});
    Entity& hero = unit("Hero", {1, 1}, "HeroUnit");
    Entity& hitArea = world.createEntity("HitArea", &hero);
    hitArea.setLayer(layers.index("DamageHitArea"));
    hitArea.addComponent<CircleCollider2D>().setRadius(0.6f);
    uint32_t all = mask({"Terrain", "HeroUnit", "DamageHitArea"});
    steps(t, 1);

    EXPECT_EQ(names(physics.overlapPoint({1, 1}, all)), (std::vector<std::string>{"Hero", "HitArea", "Field"}));
    // 0.5 from the hero's centre: outside its own radius of 0.3, inside the hit area's 0.6.
    EXPECT_EQ(names(physics.overlapPoint({1.5f, 1}, all)), (std::vector<std::string>{"HitArea", "Field"}));
    EXPECT_EQ(names(physics.overlapPoint({5, 5}, all)), std::vector<std::string>{"Field"});
    RaycastHit tap = physics.raycast({1, 1}, {0, 0}, 0, all);
    ASSERT_TRUE(tap) << "a ray of no direction is a point query";
    EXPECT_EQ(tap.entity, &hero);
    EXPECT_EQ(tap.point, (Vec2{1, 1}));
    // A length of zero is a point query as well, even with a real direction, and gives the same
    // order as overlapPoint.
    EXPECT_EQ(names(physics.raycastAll({1, 1}, {1, 0}, 0, all)), (std::vector<std::string>{"Hero", "HitArea", "Field"}));
}

TEST_F(QueryFixture, CircleOverlapFindsEveryColliderOfTheMaskThatItTouches) {
    unit("HeroA", {0, 0}, "HeroUnit");
    unit("HeroB", {1.2f, 0}, "HeroUnit");  // its edge is 0.9 away
    unit("HeroC", {3, 0}, "HeroUnit");
    // Well within reach, but left out because its layer isn't in the mask.
    unit("Enemy", {0.5f, 0}, "EnemyUnit");
    steps(t, 1);
    std::vector<std::string> found;
    for (Collider* c : physics.overlapCircle({0, 0}, 1, mask({"HeroUnit"}))) found.push_back(c->entity().name());
    // HeroB's centre is outside the circle, yet its edge at 1.2 - 0.3 = 0.9 is inside, so touching
    // is enough. HeroC's edge is at 2.7.
    EXPECT_EQ(found, (std::vector<std::string>{"HeroA", "HeroB"}));
    EXPECT_TRUE(physics.overlapCircle({0, 5}, 1, ~0u).empty());
}

TEST_F(QueryFixture, UnusableOutlineIsRefusedWithAnErrorAndTouchesNothingUntilMended) {
    LogCapture log;
    Entity& e = world.createEntity("Dent");
    e.setLayer(layers.index("Obstacle"));
    auto& polygon = e.addComponent<PolygonCollider2D>();
    // The point (3, 0) dents the right side inwards. The left side at x = 2 would stop the ray if
    // the outline were accepted.
    polygon.setPoints({{2, -1}, {4, -1}, {3, 0}, {4, 1}, {2, 1}});  // not convex
    uint32_t obstacles = mask({"Obstacle"});
    EXPECT_FALSE(physics.raycast({0, 0}, {1, 0}, 10, obstacles));
    steps(t, 3);
    // One error in all, although a query and three steps have met the bad outline by now.
    EXPECT_EQ(log.count(LogLevel::Error, "PolygonCollider2D on 'Dent': the outline must be convex, with 3 to 8 points and an area"),
              1u);
    // Without the dent the outline is a rectangle, and the next query finds its left side 2 away
    // with no step in between.
    polygon.setPoints({{2, -1}, {4, -1}, {4, 1}, {2, 1}});
    RaycastHit hit = physics.raycast({0, 0}, {1, 0}, 10, obstacles);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.distance, 2, 1e-4f);
}
