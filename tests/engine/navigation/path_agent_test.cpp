// Path agents on the real Detour crowd over a field with obstacles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/data/assets.h"
#include "engine/physics/collider.h"
#include "engine/core/entity.h"
#include "engine/data/layers.h"
#include "engine/core/log.h"
#include "engine/navigation/nav_field.h"
#include "engine/navigation/path_agent.h"
#include "engine/physics/rigidbody.h"
#include "engine/core/world.h"
#include "engine/physics/physics_test_support.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// An 8 x 8 field around the origin, walled across y = 0 from x = -4 to x = 2:
// the way from the south half to the north half goes round the wall's east end.
struct WalledField {
    // The wall is centred on x = -1 and 6 wide, so it runs from -4, the field's west edge, to 2.
    // That leaves a gap 2 units wide, from x = 2 to x = 4, as the only way north.
    WalledField() {
        Entity& field = world.createEntity("Field");
        nav = &field.addComponent<NavField>();
        nav->size = {8, 8};
        nav->obstacleLayer = "Obstacle";
        wall = &obstacle("Wall", {-1, 0}, {6, 0.4f});
    }

    // `at` is the centre of the box and `size` its full width and height. The layer is looked up
    // by name, since it is what the field matches against its `obstacleLayer`.
    Entity& obstacle(const std::string& name, Vec2 at, Vec2 size) {
        Entity& e = world.createEntity(name);
        e.setLayer(world.assets().layers().index("Obstacle"));
        e.setPosition({at.x, at.y, 0});
        e.addComponent<BoxCollider2D>().setSize(size);
        return e;
    }

    // The returned agent also leads to its unit through `entity()`. The speed of 2 set here is
    // what the tests' time limits are reckoned from.
    PathAgent& unit(const std::string& name, Vec2 at, float z = 0) {
        Entity& e = world.createEntity(name);
        e.setPosition({at.x, at.y, z});
        world.createEntity("Rotator", &e);
        e.addComponent<CircleCollider2D>().setRadius(0.2f);
        e.addComponent<Rigidbody2D>();
        PathAgent& agent = e.addComponent<PathAgent>();
        agent.maxSpeed = 2;
        agent.rotator = "Rotator";
        return agent;
    }

    // Runs frames until the agent arrives, at most `seconds`; the time it took.
    double walk(PathAgent& agent, double seconds) {
        // Arrival is tested before the first frame, so an agent already there costs no time. A
        // walk that runs out of time returns normally too, so callers must check
        // `reachedDestination()` themselves.
        double start = world.clock().realTime();
        while (!agent.reachedDestination() && world.clock().realTime() - start < seconds) t.run(1);
        return world.clock().realTime() - start;
    }

    // `t` has to stay declared before `world`: members are initialised in this order, and the
    // reference is bound through `t.world`.
    TestWorld t;
    World& world = *t.world;
    NavField* nav = nullptr;
    Entity* wall = nullptr;
};

// Each TEST_F gets a fresh world and wall from this base. Tests that need several scenes in one
// body use plain TEST and build a WalledField in each round.
struct PathAgentFixture : ::testing::Test, WalledField {};

// `std::remainder` brings the difference into -180 to 180, so angles either side of a full turn
// compare as close: 359 and 1 give 358, then -2, then 2. Angles below zero work too: -90 and 270
// are 0 apart.
float degreesApart(float a, float b) { return std::abs(std::remainder(a - b, 360.0f)); }

// No west bound is needed, as the wall reaches the field's edge there. The test is for the unit's
// centre, not for the rim of its collider.
bool insideWall(Vec2 p) { return p.x < 2 && std::abs(p.y) < 0.2f; }

}  // namespace

TEST_F(PathAgentFixture, WalksAroundAnObstacleToItsDestinationAndReportsArrival) {
    PathAgent& agent = unit("Walker", {-2, -2}, 0.5f);
    t.run(1);
    agent.setDestination({-2, 2, 0});
    // No frame has run since the order, so this holds only if `setDestination` itself ends the
    // earlier state of having arrived.
    EXPECT_FALSE(agent.reachedDestination());
    bool crossedWall = false;
    // Starts west of the whole field, so the first frame's position replaces it.
    float eastmost = -10;
    double start = world.clock().realTime();
    // The shortest way round the wall's end at (2, 0) is about 8.9 units, some 4.5 seconds at
    // speed 2. Ten seconds leaves ample room and still ends the loop if the agent gets stuck.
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

TEST_F(PathAgentFixture, ADeactivatedObstacleOpensItsWayWithinAFrame) {
    // Centred on x = 3 and 2 wide, the gate spans 2 to 4: from the wall's end to the field's east
    // edge.
    Entity& gate = obstacle("Gate", {3, 0}, {2, 0.4f});  // closes the way round the wall
    PathAgent& agent = unit("Walker", {0, -2});
    agent.setDestination({0, 2, 0});
    walk(agent, 6);
    ASSERT_TRUE(agent.reachedDestination()) << "a destination out of reach ends at the nearest walkable point";
    // Still being south of the wall proves that the gate really closed the way. Without this check
    // the second half could pass on a gate that blocked nothing.
    EXPECT_LT(agent.entity().position().y, 0);

    gate.setActive(false);
    testing_support::steps(t, 1);  // a 1/60 s frame may hold no physics step
    // No new order was given: the agent has kept the destination it could not reach, and the
    // changed mesh alone makes it set out again.
    EXPECT_FALSE(agent.reachedDestination()) << "the open way is planned at once";
    walk(agent, 8);
    ASSERT_TRUE(agent.reachedDestination());
    EXPECT_NEAR(agent.entity().position().y, 2, agent.endReachedDistance);
}

// Only the solid colliders of the field's own obstacle layer block the way;
// a layer name the layers file lacks blocks nothing and says so.
TEST(PathAgent, OnlyTheFieldsObstacleLayerBlocksTheWay) {
    // A null `error` means that the row must log no error at all. An empty layer name blocks
    // nothing, like an unknown one, but is not reported.
    const struct {
        const char* obstacleLayer;
        bool goesRound;
        const char* error;
    } rows[] = {
        {"Obstacle", true, nullptr},
        {"Terrain", false, nullptr},
        {"", false, nullptr},
        {"Obstacles", false, "NavField on Field: no layer named 'Obstacles'; nothing blocks its path agents"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.obstacleLayer);
        // Declared before the scene so that messages logged while the scene is built are counted
        // as well.
        LogCapture log;
        WalledField scene;
        // The scene's constructor has already enabled the field with "Obstacle", so a new name is
        // checked only if the field is switched off and on around the change.
        scene.nav->setEnabled(false);  // its enable hook checks the name
        scene.nav->obstacleLayer = row.obstacleLayer;
        scene.nav->setEnabled(true);
        PathAgent& agent = scene.unit("Walker", {-2, -2});
        agent.setDestination({-2, 2, 0});
        bool crossedWall = false;
        double start = scene.world.clock().realTime();
        while (!agent.reachedDestination() && scene.world.clock().realTime() - start < 10) {
            scene.t.run(1);
            crossedWall = crossedWall || insideWall(agent.entity().position().xy());
        }
        EXPECT_TRUE(agent.reachedDestination());
        // Start and destination both lie at x = -2, so with nothing blocking, the straight line
        // leads through the wall.
        EXPECT_EQ(crossedWall, !row.goesRound);
        // Exactly one error is expected over the whole walk, so a complaint repeated every frame
        // would fail here.
        EXPECT_EQ(log.errorCount(), row.error ? 1u : 0u) << log.joined();
        EXPECT_TRUE(!row.error || log.contains(LogLevel::Error, row.error)) << log.joined();
    }
}

// Every change of an obstacle reaches the mesh: its entity or a parent
// moved, its collider reshaped or turned into a trigger area.
TEST(PathAgent, AnObstacleMovedOrReshapedOpensItsWayWithinAFrame) {
    // `open` is a plain function pointer, so the lambdas in the table cannot capture. Whatever a
    // case changes must come in through `gate` or `holder`.
    struct Case {
        const char* name;
        void (*open)(Entity& gate, Entity& holder);
    };
    // Moving the gate, or its parent by 3, puts it at (3, 3), clear of the gap. Shrunk to 0.2 it
    // covers only x = 2.9 to 3.1, which leaves 0.9 free on either side.
    const Case cases[] = {
        {"moved", [](Entity& gate, Entity&) { gate.setPosition({3, 3, 0}); }},
        {"parent moved", [](Entity&, Entity& holder) { holder.setPosition({0, 3, 0}); }},
        {"shrunk", [](Entity& gate, Entity&) { gate.getComponent<BoxCollider2D>()->setSize({0.2f, 0.2f}); }},
        {"made a trigger", [](Entity& gate, Entity&) { gate.getComponent<BoxCollider2D>()->setTrigger(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WalledField scene;
        Entity& holder = scene.world.createEntity("Holder");
        Entity& gate = scene.obstacle("Gate", {3, 0}, {2, 0.4f});  // closes the way round the wall
        gate.setParent(&holder);
        PathAgent& agent = scene.unit("Walker", {0, -2});
        agent.setDestination({0, 2, 0});
        scene.walk(agent, 6);
        ASSERT_TRUE(agent.reachedDestination());
        // Stops the case if the gate did not block to begin with, since opening it would then
        // prove nothing.
        ASSERT_LT(agent.entity().position().y, 0);

        c.open(gate, holder);
        testing_support::steps(scene.t, 1);
        EXPECT_FALSE(agent.reachedDestination()) << "the open way is planned at once";
        scene.walk(agent, 8);
        EXPECT_NEAR(agent.entity().position().y, 2, agent.endReachedDistance);
    }
}

// A mesh built once is taken again by later worlds of the same field: each
// world must still walk the obstacles of its own scene, in whatever order
// the scenes come.
TEST(PathAgent, EachNewWorldWalksTheObstaclesOfItsOwnField) {
    // Alternating twice lets a closed field follow an open one and the reverse, so a mesh wrongly
    // taken from the world before shows up in either direction.
    for (bool closed : {true, false, true, false}) {
        SCOPED_TRACE(closed ? "the way round the wall closed" : "the way open");
        WalledField scene;
        if (closed) scene.obstacle("Gate", {3, 0}, {2, 0.4f});
        PathAgent& agent = scene.unit("Walker", {0, -2});
        agent.setDestination({0, 2, 0});
        scene.walk(agent, 8);
        ASSERT_TRUE(agent.reachedDestination());
        // One comparison serves both cases: with the gate the walk must end south of the wall,
        // without it north.
        EXPECT_EQ(agent.entity().position().y < 0, closed);
    }
}

TEST_F(PathAgentFixture, ADestinationOffTheFieldEndsAtItsEdge) {
    PathAgent& agent = unit("Walker", {1, -2});
    agent.setDestination({1, -50, 0});
    walk(agent, 5);
    ASSERT_TRUE(agent.reachedDestination());
    // The mesh ends a radius and a cell inside the field.
    EXPECT_NEAR(agent.entity().position().y, -4 + 0.25f, agent.endReachedDistance + 0.02f) << "as far south as it can";
}

TEST_F(PathAgentFixture, FollowsAMovingTarget) {
    Entity& target = world.createEntity("Target");
    target.setPosition({3, -3, 0});
    PathAgent& agent = unit("Follower", {-3, -3});
    // No destination is set in this test: the agent has to take it from the target, and take it
    // anew as the target moves.
    agent.followTarget = target.ref();
    // 240 frames of 1/60 s are 4 seconds, in which the target goes from (3, -3) to (1, -1). The
    // follower has about 4.5 units to cover to that point, so at speed 2 it has time to catch up.
    for (int frame = 0; frame < 240; ++frame) {  // the target walks north-west at 0.5 per second
        Vec3 at = target.position();
        target.setPosition({at.x - 0.5f / 60, at.y + 0.5f / 60, 0});
        t.run(1);
    }
    Vec2 gap = target.position().xy() - agent.entity().position().xy();
    EXPECT_LT(gap.magnitude(), 0.3f);
    // One frame moves the target by about 0.0118, so a destination even one frame old would miss
    // this limit.
    EXPECT_LT((agent.destination().xy() - target.position().xy()).magnitude(), 0.01f);
}

TEST_F(PathAgentFixture, ReachesMaximumSpeedInTheTimeItsAccelerationSays) {
    struct Case {
        float maxAcceleration;
        double secondsToMaxSpeed;
    };
    // Negative: the inverse of the time to reach the maximum speed (of 2).
    const Case cases[] = {{-6, 1.0 / 6}, {-2, 0.5}, {8, 0.25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxAcceleration);
        PathAgent& agent = unit("Runner", {-3.5f, -2});
        agent.maxAcceleration = c.maxAcceleration;
        agent.setDestination({3.5f, -2, 0});
        double start = world.clock().gameClock();
        // Stays negative if the speed is not reached within the second, which then fails the
        // comparison after the loop.
        double reached = -1;
        Vec2 last = agent.entity().position().xy();
        while (reached < 0 && world.clock().gameClock() - start < 1) {
            testing_support::steps(t, 1);
            Vec2 now = agent.entity().position().xy();
            // Speed is taken from the distance really covered in one physics step, not from what
            // the agent reports. That is why the loop advances by steps and not by frames.
            float speed = (now - last).magnitude() / float(testing_support::kStep);
            last = now;
            EXPECT_LE(speed, agent.maxSpeed * 1.001f);
            if (speed >= agent.maxSpeed * 0.99f) reached = world.clock().gameClock() - start;
        }
        EXPECT_NEAR(reached, c.secondsToMaxSpeed, 0.03);
        // The next case starts at the same spot, where a runner left standing would make the new
        // one steer aside and spoil its timing.
        world.destroy(agent.entity());
        t.run(1);
    }
}

TEST_F(PathAgentFixture, StopsWhenStoppedAndWalksOnWhenLetGo) {
    PathAgent& agent = unit("Walker", {-3, -2});
    agent.setDestination({3, -2, 0});
    t.runSeconds(0.5);
    agent.isStopped = true;
    // This half second lets the unit come to rest. Only after it is the position noted, which must
    // then hold exactly for a full second.
    t.runSeconds(0.5);
    Vec3 stoppedAt = agent.entity().position();
    t.runSeconds(1);
    EXPECT_EQ(agent.entity().position(), stoppedAt);
    // Standing still on order is not arrival: the destination is kept, and clearing `isStopped` is
    // enough to walk on.
    EXPECT_FALSE(agent.reachedDestination());
    agent.isStopped = false;
    walk(agent, 5);
    EXPECT_TRUE(agent.reachedDestination());
    EXPECT_NEAR(agent.entity().position().x, 3, agent.endReachedDistance);
}

TEST_F(PathAgentFixture, TurnsItsRotatorToTheWalkingDirection) {
    struct Case {
        Vec2 direction;
        float facing;  // angle 0 faces +y
    };
    // Angles grow counter-clockwise from +y, so west is 90 and east is 270.
    const Case cases[] = {{{1, 0}, 270}, {{-1, 0}, 90}, {{0, 1}, 0}, {{0, -1}, 180}, {{1, 1}, 315}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.direction.x << "," << c.direction.y);
        PathAgent& agent = unit("Walker", {0, -2});
        // The northward goal is (0, -0.5), still short of the wall's south side at -0.2 with room
        // for the unit's radius.
        agent.setDestination({c.direction.x * 1.5f, -2 + c.direction.y * 1.5f, 0});
        // At speed 2 the unit covers at most 1.2 of its 1.5 units or more, so it is still walking
        // and its velocity gives a direction.
        t.runSeconds(0.6);
        Entity& rotator = *agent.entity().childByName("Rotator");
        Vec2 v = agent.velocity();
        // `atan2` measures from +x and rotation from +y, hence the 90 taken off. Walking east
        // gives 0 - 90 = -90, which `degreesApart` treats as 270.
        float walking = std::atan2(v.y, v.x) * 57.29578f - 90;
        EXPECT_LT(degreesApart(rotator.rotation(), walking), 1.0f) << rotator.rotation() << " walking " << walking;
        // Avoidance steers a little off the straight line.
        EXPECT_LT(degreesApart(rotator.rotation(), c.facing), 10.0f) << rotator.rotation();
        EXPECT_EQ(agent.entity().rotation(), 0) << "the unit itself does not turn";
        world.destroy(agent.entity());
        t.run(1);
    }
}

// The agent turns the child its rotator names, or else its own entity.
TEST_F(PathAgentFixture, TurnsTheChildItsRotatorNamesOrElseItsUnit) {
    const struct {
        const char* rotator;
        bool unitTurns;  // else only its child "Rotator" does
    } rows[] = {{"Rotator", false}, {"", true}, {"Turret", true}};
    // The unit has a child "Rotator" in every row, so "Turret" names a child that does not exist
    // and must fall back to the unit, as the empty name does.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.rotator);
        PathAgent& agent = unit("Walker", {0, -2});
        agent.rotator = row.rotator;
        agent.setDestination({-1.5f, -2, 0});
        t.runSeconds(0.6);
        Entity& walker = agent.entity();
        const Entity& rotator = *walker.childByName("Rotator");
        // `rotation()` includes the parent's turn, so the child faces west whichever of the two
        // was turned. The local rotations below tell them apart.
        EXPECT_LT(degreesApart(rotator.rotation(), 90), 10.0f) << "faces west either way: " << rotator.rotation();
        EXPECT_EQ(walker.localRotation() != 0, row.unitTurns) << walker.localRotation();
        EXPECT_EQ(rotator.localRotation() != 0, !row.unitTurns) << rotator.localRotation();
        world.destroy(walker);
        t.run(1);
    }
}

TEST_F(PathAgentFixture, RotateOnlyTurnsAlongThePathWithoutMoving) {
    PathAgent& agent = unit("Turret", {0, -2});
    agent.rotateOnly = true;
    agent.setDestination({-3, -2, 0});
    t.runSeconds(1);
    // Compared exactly: even a small drift towards the destination would fail.
    EXPECT_EQ(agent.entity().position().xy(), (Vec2{0, -2}));
    EXPECT_LT(degreesApart(agent.entity().childByName("Rotator")->rotation(), 90), 2.0f);
}

TEST_F(PathAgentFixture, TakesUpThePositionCodeGivesItsUnit) {
    PathAgent& agent = unit("Walker", {-3, -2});
    agent.setDestination({3, -2, 0});
    t.runSeconds(0.5);
    // The jump crosses the wall, which no walk could do, so the agent must drop its own idea of
    // where it is and plan from here.
    agent.entity().setPosition({3, 3, 0});  // respawned in the north half
    agent.setDestination({-3, 3, 0});
    bool crossedWall = false;
    double start = world.clock().realTime();
    while (!agent.reachedDestination() && world.clock().realTime() - start < 6) {
        t.run(1);
        // Both the new position and the new destination are at y = 3. A y below 0.2 would mean
        // that the unit had gone back to the wall or beyond it.
        crossedWall = crossedWall || agent.entity().position().y < 0.2f;
    }
    EXPECT_TRUE(agent.reachedDestination());
    EXPECT_FALSE(crossedWall) << "walked on from where it was put";
}

TEST_F(PathAgentFixture, RespawnedUnitStandsWhereItComesBack) {
    PathAgent& agent = unit("Walker", {-3, -2});
    agent.setDestination({3, -2, 0});
    t.runSeconds(0.5);
    Entity& e = agent.entity();
    e.setActive(false);
    // Moved while inactive, so the agent has to pick up the new place when it comes back.
    e.setPosition({3, 3, 0});
    e.setActive(true);
    t.runSeconds(1);
    EXPECT_LT((e.position().xy() - Vec2{3, 3}).magnitude(), 0.01f);
    // The order to walk to (3, -2) was not finished, yet it must not outlive the deactivation: the
    // unit counts as arrived where it stands.
    EXPECT_TRUE(agent.reachedDestination());
}

// A push pad moves a unit a little in every step; a fresh start each time
// held the walk to its first sliver of acceleration.
TEST_F(PathAgentFixture, AWalkingUnitNudgedEveryFrameKeepsItsPaceAndTakesTheNudges) {
    PathAgent& agent = unit("Walker", {-3, -3});
    t.run(1);
    agent.setDestination({3, -3, 0});
    Entity& e = agent.entity();
    double start = world.clock().realTime();
    float lowest = 0;
    while (!agent.reachedDestination() && world.clock().realTime() - start < 8) {
        // 0.01 a frame is 0.6 units a second, across the walking direction, so the nudges neither
        // help nor hinder progress to the east.
        e.setPosition(e.position() + Vec3{0, -0.01f, 0});
        t.run(1);
        // Measured from the starting height of y = -3, so a negative value is how far south the
        // unit was pushed.
        lowest = std::min(lowest, e.position().y + 3);
    }
    // The 6 units alone take 3 seconds, which leaves 0.6 for speeding up. Starting afresh at each
    // nudge would take far longer.
    EXPECT_LT(world.clock().realTime() - start, 3.6) << "6 units at 2 a second, and its acceleration";
    EXPECT_LT(lowest, -0.1f) << "the nudges moved it";
}

TEST_F(PathAgentFixture, ANudgeTowardsAnObstacleStopsWhereTheWalkableFieldEnds) {
    PathAgent& agent = unit("Standing", {-1, -0.8f});
    t.run(1);
    Entity& e = agent.entity();
    // Thirty nudges of 0.05 add up to 1.5, which would carry the unit from y = -0.8 to 0.7, right
    // through the wall, if nothing held it back.
    for (int i = 0; i < 30; ++i) {
        e.setPosition(e.position() + Vec3{0, 0.05f, 0});
        t.run(1);
    }
    EXPECT_LT(e.position().y, -0.2f) << "not into the wall";
    EXPECT_GT(e.position().y, -0.8f) << "but up to it";
}

TEST_F(PathAgentFixture, TheAgentsPositionWinsOverTheSolver) {
    // The crate is put on no obstacle layer, so the planned path runs straight through it at (0,
    // -2) and the two bodies must meet.
    Entity& crate = world.createEntity("Crate");  // a loose body in the way, unknown to the mesh
    crate.setPosition({0, -2, 0});
    crate.addComponent<Rigidbody2D>().setMass(50);
    crate.addComponent<CircleCollider2D>().setRadius(0.3f);
    PathAgent& agent = unit("Walker", {-3, -2});
    agent.setDestination({3, -2, 0});
    walk(agent, 6);
    ASSERT_TRUE(agent.reachedDestination());
    // A body of mass 50 would push the unit off its line if the solver had the last word on its
    // position.
    EXPECT_NEAR(agent.entity().position().y, -2, 0.05f) << "walked its own line";
    EXPECT_GT((crate.position().xy() - Vec2{0, -2}).magnitude(), 0.3f) << "the crate was pushed aside";
}

TEST_F(PathAgentFixture, AgentsKeepApartFromEachOther) {
    std::vector<PathAgent*> agents;
    for (int i = 0; i < 4; ++i) {
        agents.push_back(&unit("Walker" + std::to_string(i), {-3.0f + i * 0.6f, -3}));
        // All four are sent to the same point, where only one can stand, so they crowd together at
        // the end as well as on the way.
        agents.back()->setDestination({1, -2, 0});
    }
    t.runSeconds(5);
    for (size_t i = 0; i < agents.size(); ++i)
        for (size_t j = i + 1; j < agents.size(); ++j) {
            Vec2 gap = agents[i]->entity().position().xy() - agents[j]->entity().position().xy();
            // Two colliders of radius 0.2 touch at 0.4, so the limit tolerates a slight squeeze
            // but not units standing in each other.
            EXPECT_GT(gap.magnitude(), 0.3f) << i << " and " << j;
        }
}

TEST_F(PathAgentFixture, AgentsWalkingHeadOnPassEachOther) {
    PathAgent& west = unit("West", {-3, -2});
    PathAgent& east = unit("East", {3, -2});
    west.setDestination({3, -2, 0});
    east.setDestination({-3, -2, 0});
    // Larger than the 6 units between them at the start, so the first frame sets it.
    float closest = 10;
    double start = world.clock().realTime();
    while (!(west.reachedDestination() && east.reachedDestination()) && world.clock().realTime() - start < 8) {
        t.run(1);
        closest = std::min(closest, (west.entity().position().xy() - east.entity().position().xy()).magnitude());
    }
    EXPECT_TRUE(west.reachedDestination());
    EXPECT_TRUE(east.reachedDestination());
    // Below the sum of the radii the two would overlap; 0.02 is allowed for inexact avoidance.
    EXPECT_GT(closest, west.radius + east.radius - 0.02f) << "they stepped aside instead of pushing";
}

TEST(PathAgent, SameWalkEveryRunUnderAFixedFrameTime) {
    // Each call builds its own scene, so the second run can match only if nothing from the first,
    // such as a mesh taken again, changes the walk.
    auto finalPositions = [] {
        WalledField scene;
        std::vector<PathAgent*> agents;
        for (int i = 0; i < 3; ++i) {
            agents.push_back(&scene.unit("Walker" + std::to_string(i), {-3.0f + i, -2}));
            agents.back()->setDestination({-2.0f + i * 0.5f, 2, 0});
        }
        // Two seconds are too short for any of the three to get round the wall, so the positions
        // are compared in mid-walk, while the agents may still be avoiding each other.
        scene.t.runSeconds(2);
        std::vector<Vec3> at;
        for (PathAgent* a : agents) at.push_back(a->entity().position());
        return at;
    };
    EXPECT_EQ(finalPositions(), finalPositions());
}

namespace {

// Fields Recast cannot voxelise (found by the scene fuzzer: each crashed it or
// overflowed its grid arithmetic) build no mesh: one error line, and an agent
// ordered to walk stands where it is.
TEST(PathAgent, AFieldThatCannotBeVoxelisedSaysSoAndItsAgentsStandStill) {
    const float inf = std::numeric_limits<float>::infinity();
    const char* kNoMesh =
        "NavField on Field: no walkable mesh (size and cell size must be positive and finite, and leave room for "
        "the agent radius); path agents stand still";
    // Each row spoils one value and keeps the others workable, so a failure points to the check
    // for that value.
    const struct {
        const char* name;
        Vec2 size;
        float cellSize;
        float agentRadius;
        Vec3 position;
    } rows[] = {
        {"no width", {0, 12}, 0.05f, 0.2f, {}},
        {"negative width", {-8, 12}, 0.05f, 0.2f, {}},
        {"zero cell size", {8, 12}, 0, 0.2f, {}},
        {"infinite cell size", {8, 12}, inf, 0.2f, {}},
        {"huge radius", {8, 12}, 0.05f, 1e30f, {}},
        {"far out", {8, 12}, 0.05f, 0.2f, {1e30f, 0, 0}},
        {"too many cells", {1e6f, 12}, 0.05f, 0.2f, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TestWorld t;
        World& world = *t.world;
        Entity& field = world.createEntity("Field");
        field.setPosition(row.position);
        NavField& nav = field.addComponent<NavField>();
        nav.size = row.size;
        nav.cellSize = row.cellSize;
        nav.agentRadius = row.agentRadius;
        Entity& unit = world.createEntity("Walker");
        unit.setPosition(row.position);
        unit.addComponent<Rigidbody2D>();
        PathAgent& agent = unit.addComponent<PathAgent>();
        agent.maxSpeed = 2;
        // Capture starts after the field is set up and before the first frame, so the message must
        // come once frames run, when the final values are known.
        LogCapture log;
        t.run(2);
        // At x = 1e30 adding 1 is lost in float precision, but y still changes, so the order
        // differs from the unit's own position in every row.
        agent.setDestination(row.position + Vec3{1, 1, 0});
        t.runSeconds(1);
        // Counted after the order and a further second, so the line may not be repeated per frame
        // or when an agent asks for a path.
        EXPECT_EQ(log.count(LogLevel::Error, kNoMesh), 1u) << log.joined();
        EXPECT_EQ(unit.position(), row.position);
    }
}

}  // namespace
