// A whole scene from the game's assets, run headless: a unit with a collider,
// a body and a path agent walks across a field with obstacles to its goal.
#include <gtest/gtest.h>

#include "engine/physics/physics_test_support.h"
#include "engine/data/assets.h"
#include "engine/data/layers.h"
#include "engine/navigation/path_agent.h"
#include "engine/physics/physics_system.h"
#include "engine/data/scene_manager.h"

using namespace engine;
using testing_support::Probe;
using testing_support::TestWorld;

// Loads the WalkTest scene and runs it a frame at a time until a Probe added to the goal hears the
// walker enter, or 15 seconds of the world's clock have passed. After each frame a circle query on
// the Obstacle layer checks that the walker stands clear. Two more seconds then show that it comes
// to rest inside the goal.
TEST(WalkTestScene, UnitWalksAroundTheObstaclesToItsGoal) {
    TestWorld t;
    World& world = *t.world;
    world.scenes().loadNow(ST_ASSETS_DIR "/scenes/WalkTest.json");
    Entity& walker = *world.findByName("Walker");
    Entity& goal = *world.findByName("Goal");
    Probe& goalHeard = goal.addComponent<Probe>();
    auto& agent = *walker.getComponent<PathAgent>();
    PhysicsSystem& physics = *world.system<PhysicsSystem>();
    uint32_t obstacles = world.assets().layers().mask({"Obstacle"});

    bool hitObstacle = false;
    double start = world.clock().realTime();
    while (!goalHeard.has("enter:Walker") && world.clock().realTime() - start < 15) {
        t.run(1);
        // Any single hit is kept to the end, and the query is skipped once there has been one.
        hitObstacle = hitObstacle || !physics.overlapCircle(walker.position().xy(), 0.19f, obstacles).empty();
    }
    EXPECT_TRUE(goalHeard.has("enter:Walker"));
    EXPECT_FALSE(hitObstacle);
    EXPECT_FLOAT_EQ(walker.position().z, -0.5f) << "the agent keeps the z the scene gave it";
    // The enter report comes when the colliders first touch, which can be before the agent is
    // within its own end distance.
    t.runSeconds(2);
    EXPECT_TRUE(agent.reachedDestination());
    EXPECT_LT((walker.position().xy() - goal.position().xy()).magnitude(), agent.endReachedDistance + 0.01f);
    EXPECT_TRUE(goalHeard.has("stay:Walker")) << "it stands in the goal";
    EXPECT_FALSE(goalHeard.has("leave:Walker"));
}
