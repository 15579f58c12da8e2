// Path agents on the real Detour crowd over a field with obstacles.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/assets.h"
#include "platform/collider.h"
#include "platform/entity.h"
#include "platform/layers.h"
#include "platform/nav_field.h"
#include "platform/path_agent.h"
#include "platform/rigidbody.h"
#include "platform/world.h"
#include "support/test_world.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// An 8 x 8 field around the origin, walled across y = 0 from x = -4 to x = 2:
// the way from the south half to the north half goes round the wall's east end.
struct PathAgentFixture : ::testing::Test {
    PathAgentFixture() {
        Entity& field = world.createEntity("Field");
        field.addComponent<NavField>().size = {8, 8};
        wall = &obstacle("Wall", {-1, 0}, {6, 0.4f});
    }

    Entity& obstacle(const std::string& name, Vec2 at, Vec2 size) {
        Entity& e = world.createEntity(name);
        e.setLayer(world.assets().layers().index("Obstacle"));
        e.setPosition({at.x, at.y, 0});
        e.addComponent<BoxCollider2D>().setSize(size);
        return e;
    }

    PathAgent& unit(const std::string& name, Vec2 at, float z = 0) {
        Entity& e = world.createEntity(name);
        e.setPosition({at.x, at.y, z});
        world.createEntity("Rotator", &e);
        e.addComponent<CircleCollider2D>().setRadius(0.2f);
        e.addComponent<Rigidbody2D>();
        PathAgent& agent = e.addComponent<PathAgent>();
        agent.maxSpeed = 2;
        return agent;
    }

    // Runs frames until the agent arrives, at most `seconds`; the time it took.
    double walk(PathAgent& agent, double seconds) {
        double start = world.clock().realTime();
        while (!agent.reachedDestination() && world.clock().realTime() - start < seconds) t.run(1);
        return world.clock().realTime() - start;
    }

    TestWorld t;
    World& world = *t.world;
    Entity* wall = nullptr;
};

bool insideWall(Vec2 p) { return p.x < 2 && std::abs(p.y) < 0.2f; }

}  // namespace

TEST_F(PathAgentFixture, WalksAroundAnObstacleToItsDestinationAndReportsArrival) {
    PathAgent& agent = unit("Walker", {-2, -2}, 0.5f);
    t.run(1);
    agent.setDestination({-2, 2, 0});
    EXPECT_FALSE(agent.reachedDestination());
    bool crossedWall = false;
    float eastmost = -10;
    double start = world.clock().realTime();
    while (!agent.reachedDestination() && world.clock().realTime() - start < 10) {
        t.run(1);
        Vec2 at = agent.entity().position().xy();
        crossedWall = crossedWall || insideWall(at);
        eastmost = std::max(eastmost, at.x);
    }
    ASSERT_TRUE(agent.reachedDestination());
    Vec3 at = agent.entity().position();
    EXPECT_NEAR(at.x, -2, agent.endReachedDistance);
    EXPECT_NEAR(at.y, 2, agent.endReachedDistance);
    EXPECT_FLOAT_EQ(at.z, 0.5f) << "the agent keeps the unit's z";
    EXPECT_FALSE(crossedWall);
    EXPECT_GT(eastmost, 2) << "went round the wall's end";
}
