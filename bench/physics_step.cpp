// One physics step of a battle: path agents walking to and fro across a
// field with obstacles while bodies fly about, through the engine
// (NavigationSystem + PhysicsSystem on entities) and through bare Box2D and
// DetourCrowd code doing the same work, so the engine's overhead shows as the
// ratio of the two. With sensing on, each agent carries what a battle unit
// carries: two sensing circles and a hit area, triggers that see the other
// agents but not one another or the flying bodies. Also the cost of one
// navigation mesh rebuild.
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <random>
#include <vector>

#include "game_registry.h"
#include "engine/data/assets.h"
#include "engine/physics/collider.h"
#include "engine/core/entity.h"
#include "engine/data/layers.h"
#include "engine/navigation/nav_field.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_system.h"
#include "engine/navigation/path_agent.h"
#include "engine/physics/physics_system.h"
#include "engine/data/registry.h"
#include "engine/physics/rigidbody.h"
#include "engine/core/world.h"
#include "figures.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;
constexpr int kStepsPerSwing = 50;  // bodies turn back every second
constexpr float kAgentRadius = 0.2f;
constexpr float kAgentSpeed = 1.5f;
constexpr float kAgentAcceleration = kAgentSpeed * 6;
constexpr float kBodyRadius = 0.1f;
// How near its goal a bare agent must be to count as arrived; the engine side asks its PathAgent
// instead.
constexpr float kArrived = 0.2f;
// A battle unit's triggers: the inner and outer sensing circles (its range)
// and its hit area.
constexpr float kSensingRadii[] = {3.8f, 4.2f};
constexpr float kHitAreaRadius = 0.35f;
// Bare Box2D categories matching the engine's layers: the sensing circles and
// the flying bodies share one that does not meet itself.
constexpr uint16 kSensingCategory = 2;

struct Box {
    Vec2 centre, size;
};
struct Mover {
    Vec2 start, velocity;
};
struct Walk {
    Vec2 from, to;
};

// The same battle for both sides.
struct Layout {
    Vec2 fieldSize;
    std::vector<Box> obstacles;
    std::vector<Walk> walks;
    std::vector<Mover> bodies;

    bool sensing;

    Layout(int agents, int bodyCount, bool sensing) : sensing(sensing) {
        // Ten agents or fewer get a field of 8 by 12; more get 24 by 36, nine times the area.
        float scale = agents > 10 ? 3.0f : 1.0f;
        fieldSize = Vec2{8, 12} * scale;
        Vec2 half = fieldSize * 0.5f;
        // Rows of walls, each open at alternate ends, so walks go round them.
        for (int row = -1; row <= 1; ++row) {
            // On the 8 by 12 field each wall is 4.8 wide and the gap beside it 3.2. Rows -1 and 1
            // touch the right edge with their centre at x = 1.6, row 0 touches the left with its
            // centre at x = -1.6, and the rows lie at y = -3, 0 and 3. In C++ -1 % 2 is -1, so
            // comparing with 0 still tells the odd rows apart.
            float width = fieldSize.x * 0.6f;
            float x = row % 2 == 0 ? -half.x + width * 0.5f : half.x - width * 0.5f;
            obstacles.push_back({{x, row * fieldSize.y / 4}, {width, 0.4f}});
        }
        for (int i = 0; i < agents; ++i) {
            // Starts are spread evenly along the bottom and each goal is mirrored in both axes, so
            // the paths cross mid-field. With 6 agents on the small field, the first walks from
            // (-3.33, -5.4) to (3.33, 5.4).
            float x = -half.x + (i + 0.5f) * fieldSize.x / agents;
            walks.push_back({{x, -half.y + 0.6f}, {-x, half.y - 0.6f}});
        }
        // The fixed seed gives both sides the same bodies, though each run builds its own Layout.
        // Speeds reach 3 along each axis, and as the bodies turn back every second, they stay
        // within about 3 of their start on either axis.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> across(-1, 1);
        for (int i = 0; i < bodyCount; ++i)
            bodies.push_back({{across(random) * (half.x - 0.5f), across(random) * (half.y - 0.5f)},
                              {across(random) * 3, across(random) * 3}});
    }

    std::vector<std::vector<Vec2>> outlines() const {
        std::vector<std::vector<Vec2>> out;
        for (const Box& b : obstacles) {
            Vec2 h = b.size * 0.5f;
            Vec2 c = b.centre;
            out.push_back({c + Vec2{-h.x, -h.y}, c + Vec2{h.x, -h.y}, c + Vec2{h.x, h.y}, c + Vec2{-h.x, h.y}});
        }
        return out;
    }
};

// ---------------------------------------------------------------- the engine

struct EngineBattle {
    explicit EngineBattle(const Layout& layout) : assets(ST_ASSETS_DIR, registry) {
        game::registerAll(registry);
        world = std::make_unique<World>(registry, assets);
        const Layers& layers = assets.layers();
        NavField& field = world->createEntity("Field").addComponent<NavField>();
        field.size = layout.fieldSize;
        field.obstacleLayer = "Obstacle";
        for (const Box& b : layout.obstacles) {
            Entity& e = world->createEntity("Obstacle");
            e.setLayer(layers.index("Obstacle"));
            e.setPosition({b.centre.x, b.centre.y, 0});
            e.addComponent<BoxCollider2D>().setSize(b.size);
        }
        for (const Walk& w : layout.walks) {
            Entity& e = world->createEntity("Unit");
            e.setLayer(layers.index("HeroUnit"));
            e.setPosition({w.from.x, w.from.y, 0});
            e.addComponent<Rigidbody2D>();
            e.addComponent<CircleCollider2D>().setRadius(kAgentRadius);
            auto& agent = e.addComponent<PathAgent>();
            agent.radius = kAgentRadius;
            agent.maxSpeed = kAgentSpeed;
            agent.maxAcceleration = -6;
            agent.setDestination({w.to.x, w.to.y, 0});
            agents.push_back({&agent, w});
            if (layout.sensing) addSenses(e, layers);
        }
        for (const Mover& m : layout.bodies) {
            Entity& e = world->createEntity("Shot");
            e.setPosition({m.start.x, m.start.y, 0});
            auto& body = e.addComponent<Rigidbody2D>();
            body.setBodyType(BodyType::Kinematic);
            body.setVelocity(m.velocity);
            auto& c = e.addComponent<CircleCollider2D>();
            c.setRadius(kBodyRadius);
            c.setTrigger(true);
            e.setLayer(layers.index("Ignore Raycast"));
            bodies.push_back(&body);
        }
        nav = world->system<NavigationSystem>();
        physics = world->system<PhysicsSystem>();
    }

    // Each trigger sits on a child entity of its own, so a sensing unit adds three children. The
    // bare side puts the same three circles on the agent's body.
    void addSenses(Entity& unit, const Layers& layers) {
        auto trigger = [&](const char* layer, float radius) {
            Entity& child = world->createEntity("Sense", &unit);
            child.setLayer(layers.index(layer));
            auto& c = child.addComponent<CircleCollider2D>();
            c.setRadius(radius);
            c.setTrigger(true);
        };
        for (float r : kSensingRadii) trigger("Ignore Raycast", r);
        trigger("DamageHitArea", kHitAreaRadius);
    }

    // Drives the two systems directly instead of running a whole world frame, so that the timing
    // leaves out the other systems.
    void step() {
        for (auto& [agent, walk] : agents)
            if (agent->reachedDestination()) {
                ++arrivals;
                std::swap(walk.from, walk.to);
                agent->setDestination({walk.to.x, walk.to.y, 0});
            }
        if (++steps % kStepsPerSwing == 0)
            for (Rigidbody2D* b : bodies) b->setVelocity(b->velocity() * -1);
        // Navigation goes first, matching the bare side, where the crowd moves and the bodies are
        // placed before Box2D looks for contacts.
        nav->onPhysicsStep(*world, kStep);
        physics->onPhysicsStep(*world, kStep);
    }

    // Assets is built from the registry and the world from both, so this order makes each exist
    // before its user and, as members are destroyed in reverse, outlive it.
    Registry registry;
    Assets assets;
    std::unique_ptr<World> world;
    std::vector<std::pair<PathAgent*, Walk>> agents;
    std::vector<Rigidbody2D*> bodies;
    NavigationSystem* nav = nullptr;
    PhysicsSystem* physics = nullptr;
    int steps = 0;
    int arrivals = 0;
};

// ---------------------------------------------------------------- bare libraries

struct Touches final : b2ContactListener {
    // walkAgents empties both lists before the collision work, so they hold the changes of one
    // step. Clearing a vector keeps its memory, so steady steps rarely allocate.
    void BeginContact(b2Contact* c) override { began.emplace_back(c->GetFixtureA(), c->GetFixtureB()); }
    void EndContact(b2Contact* c) override { ended.emplace_back(c->GetFixtureA(), c->GetFixtureB()); }
    std::vector<std::pair<b2Fixture*, b2Fixture*>> began, ended;
};

struct BareBattle {
    explicit BareBattle(const Layout& layout)
        : box2d(b2Vec2(0, 0)), mesh({layout.fieldSize * -0.5f, layout.fieldSize * 0.5f, kAgentRadius, 0.05f}),
          crowd(dtAllocCrowd(), dtFreeCrowd) {
        box2d.SetContactListener(&touches);
        for (const Box& b : layout.obstacles) {
            b2BodyDef def;
            def.position.Set(b.centre.x, b.centre.y);
            b2PolygonShape shape;
            // SetAsBox takes half sizes: a wall of 4.8 by 0.4 is passed as 2.4 and 0.2.
            shape.SetAsBox(b.size.x / 2, b.size.y / 2);
            box2d.CreateBody(&def)->CreateFixture(&shape, 0);
        }
        // The mesh has to be built before crowd->init, which sets up its path queries on it.
        mesh.rebuild(layout.outlines());
        crowd->init(static_cast<int>(layout.walks.size()), 1.0f, &mesh.detour());
        for (const Walk& w : layout.walks) {
            float at[3];
            toRecast(w.from, at);
            dtCrowdAgentParams p{};
            p.radius = kAgentRadius;
            p.height = 1;
            p.maxAcceleration = kAgentAcceleration;
            p.maxSpeed = kAgentSpeed;
            p.collisionQueryRange = kAgentRadius * 12;
            p.pathOptimizationRange = kAgentRadius * 30;
            p.separationWeight = 2;
            p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                            DT_CROWD_SEPARATION | DT_CROWD_OBSTACLE_AVOIDANCE;
            int index = crowd->addAgent(at, &p);
            b2BodyDef def;
            // Sensing agents must see one another: Box2D pairs no two kinematic bodies.
            def.type = layout.sensing ? b2_dynamicBody : b2_kinematicBody;
            def.position.Set(w.from.x, w.from.y);
            b2CircleShape shape;
            shape.m_radius = kAgentRadius;
            b2Body* body = box2d.CreateBody(&def);
            body->CreateFixture(&shape, 0);
            if (layout.sensing) addSenses(*body);
            agents.push_back({index, body, w});
            // Comes after addAgent, because head addresses the agent by the index that call
            // returned.
            head(agents.back());
        }
        for (const Mover& m : layout.bodies) {
            b2BodyDef def;
            // Dynamic because Box2D makes contacts only where at least one body is dynamic, while
            // walls are static and agents without sensing are kinematic. With no gravity, and as
            // sensors push nothing, the bodies still fly straight.
            def.type = b2_dynamicBody;
            def.position.Set(m.start.x, m.start.y);
            def.linearVelocity.Set(m.velocity.x, m.velocity.y);
            b2CircleShape shape;
            shape.m_radius = kBodyRadius;
            b2FixtureDef fixture;
            fixture.shape = &shape;
            fixture.isSensor = true;
            fixture.density = 1;
            // Box2D pairs two fixtures only if each one's mask includes the other's category. The
            // mask here is every bit but 2, so these skip one another and the sensing circles, yet
            // still meet walls, agents and hit areas, which keep the default category 1.
            fixture.filter.categoryBits = kSensingCategory;
            fixture.filter.maskBits = static_cast<uint16>(~kSensingCategory);
            b2Body* body = box2d.CreateBody(&def);
            body->CreateFixture(&fixture);
            bodies.push_back(body);
        }
    }

    // The circles are fixtures of the agent's own body, and Box2D makes no contacts between
    // fixtures of one body. The hit area keeps the default filter, so other agents' sensing
    // circles find it.
    static void addSenses(b2Body& body) {
        auto trigger = [&](float radius, bool sensing) {
            b2CircleShape shape;
            shape.m_radius = radius;
            b2FixtureDef fixture;
            fixture.shape = &shape;
            fixture.isSensor = true;
            if (sensing) {
                fixture.filter.categoryBits = kSensingCategory;
                fixture.filter.maskBits = static_cast<uint16>(~kSensingCategory);
            }
            body.CreateFixture(&fixture);
        };
        for (float r : kSensingRadii) trigger(r, true);
        trigger(kHitAreaRadius, false);
    }

    struct Agent {
        int index;
        b2Body* body;
        Walk walk;
    };

    // Turns the walk's end into a target on the mesh, since the crowd needs a polygon and a point
    // on it. If no polygon lies within the search box around the goal, ref stays 0 and Detour
    // refuses the request, leaving the agent's former target.
    void head(const Agent& a) {
        const float extents[3] = {0.5f, 1, 0.5f};
        float goal[3], nearest[3];
        toRecast(a.walk.to, goal);
        dtPolyRef ref = 0;
        crowd->getNavMeshQuery()->findNearestPoly(goal, extents, crowd->getFilter(0), &ref, nearest);
        crowd->requestMoveTarget(a.index, ref, nearest);
    }

    // The engine's rule, so both sides sample velocities for the same agents:
    // only an agent walking a path with a neighbour found in the last update.
    void avoidOnlyNearOthers(int index) {
        const dtCrowdAgent* agent = crowd->getAgent(index);
        // Works on a copy of the current settings, because updateAgentParameters replaces the
        // whole set; only the avoidance bit changes.
        dtCrowdAgentParams p = agent->params;
        bool walking = agent->targetState != DT_CROWDAGENT_TARGET_NONE &&
                       agent->targetState != DT_CROWDAGENT_TARGET_VELOCITY;
        p.updateFlags = walking && agent->nneis > 0 ? p.updateFlags | DT_CROWD_OBSTACLE_AVOIDANCE
                                                     : p.updateFlags & ~DT_CROWD_OBSTACLE_AVOIDANCE;
        crowd->updateAgentParameters(index, &p);
    }

    void step() {
        walkAgents();
        box2d.Step(kStep, 8, 3);
    }

    // The crowd's half of a step, shared by both bare variants. New goals and avoidance flags are
    // set before the update so that it acts on them; then the new positions go to the bodies,
    // ready for collision.
    void walkAgents() {
        for (Agent& a : agents) {
            Vec2 at = fromRecast(crowd->getAgent(a.index)->npos);
            if ((at - a.walk.to).sqrMagnitude() <= kArrived * kArrived) {
                ++arrivals;
                std::swap(a.walk.from, a.walk.to);
                head(a);
            }
        }
        if (++steps % kStepsPerSwing == 0)
            for (b2Body* b : bodies) b->SetLinearVelocity(-b->GetLinearVelocity());
        for (const Agent& a : agents) avoidOnlyNearOthers(a.index);
        crowd->update(kStep, nullptr);
        for (Agent& a : agents) {
            const float* p = crowd->getAgent(a.index)->npos;
            // Recast's y is height, so the field's x and y are elements 0 and 2. Setting the
            // transform places the body at once, without a velocity for the solver to work from.
            a.body->SetTransform(b2Vec2(p[0], p[2]), 0);
        }
        touches.began.clear();
        touches.ended.clear();
    }

    b2World box2d;
    Touches touches;
    // Declared before crowd, which holds a query on this mesh and so must be destroyed first.
    NavMesh mesh;
    // Memory from dtAllocCrowd has to go back through dtFreeCrowd, hence the custom deleter.
    std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd;
    std::vector<Agent> agents;
    std::vector<b2Body*> bodies;
    int steps = 0;
    int arrivals = 0;
};

// The same with Box2D's collision alone, as the engine steps: the flying
// bodies moved by their velocities, the moved pairs found and every pair's
// touching brought up to date, no solver.
struct BareCollideBattle : BareBattle {
    using BareBattle::BareBattle;
    // Hides the base step rather than overriding it, as that one isn't virtual. stepBattle knows
    // the exact type and so picks this one; a call through a BareBattle reference would run the
    // full world step.
    void step() {
        walkAgents();
        // Does by hand what the solver would do for a body without forces: at speed 3 it moves
        // 0.06 a step. SetTransform also updates the broad phase, from which FindNewContacts gets
        // its candidates.
        for (b2Body* b : bodies) b->SetTransform(b->GetPosition() + kStep * b->GetLinearVelocity(), 0);
        auto& pairs = const_cast<b2ContactManager&>(box2d.GetContactManager());
        // New pairs come first, so that Collide tests them in this step instead of the next one.
        pairs.FindNewContacts();
        pairs.Collide();
    }
};

template <typename Battle>
void stepBattle(benchmark::State& state) {
    Layout layout(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0);
    Battle battle(layout);
    for (int i = 0; i < 50; ++i) battle.step();  // meshes built, paths planned
    for (auto _ : state) battle.step();
    // Walks finished per step: both sides should be doing the same work.
    state.counters["arrivals"] = benchmark::Counter(battle.arrivals, benchmark::Counter::kAvgIterations);
    state.SetLabel(std::to_string(state.range(0)) + " agents, " + std::to_string(state.range(1)) + " bodies" +
                   (layout.sensing ? ", sensing" : ""));
}

void engineStep(benchmark::State& state) { stepBattle<EngineBattle>(state); }
void bareStep(benchmark::State& state) { stepBattle<BareBattle>(state); }
void bareCollideStep(benchmark::State& state) { stepBattle<BareCollideBattle>(state); }

// What opening a blocked way costs: the mesh of a battle-sized field rebuilt.
void meshRebuild(benchmark::State& state) {
    // The agent count serves only to choose the field size: 8 by 12 for 6, and 24 by 36 for 100.
    // Both have three walls.
    Layout layout(static_cast<int>(state.range(0)), 0, false);
    Vec2 half = layout.fieldSize * 0.5f;
    NavMesh mesh({half * -1, half, kAgentRadius, 0.05f});
    std::vector<std::vector<Vec2>> outlines = layout.outlines();
    for (auto _ : state) benchmark::DoNotOptimize(mesh.rebuild(outlines));
    state.SetLabel(std::to_string(int(layout.fieldSize.x)) + " x " + std::to_string(int(layout.fieldSize.y)) +
                   " field, " + std::to_string(outlines.size()) + " obstacles");
}

// Agents, bodies, sensing: a Level1 battle (six units, a few shots in
// flight), the same bare, and a crowd.
const std::vector<std::vector<int64_t>> kBattles = {{6, 10, 1}, {6, 50, 0}, {100, 1000, 0}, {100, 1000, 1}};

// One list feeds the three step benchmarks and main, so each engine run has bare runs with the
// same arguments to be compared with.
void battles(benchmark::internal::Benchmark* b) {
    for (const auto& args : kBattles) b->Args(args);
}

}  // namespace

BENCHMARK(meshRebuild)->Arg(6)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(engineStep)->Apply(battles)->Unit(benchmark::kMicrosecond);
BENCHMARK(bareStep)->Apply(battles)->Unit(benchmark::kMicrosecond);
BENCHMARK(bareCollideStep)->Apply(battles)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return bench::runAndTabulate(argc, argv, [](const bench::Results& results) {
        std::vector<bench::Figure> figures;
        for (const auto& battle : kBattles) {
            // Google Benchmark appends the arguments to the name with slashes, so the battle {6,
            // 10, 1} is looked up as engineStep/6/10/1.
            std::string args = fmt::format("{}/{}/{}", battle[0], battle[1], battle[2]);
            double engine = bench::find(results, "engineStep/" + args).cpuSeconds;
            std::string label = fmt::format("{} agents, {} bodies{}", battle[0], battle[1], battle[2] ? ", sensing" : "");
            for (auto [peer, name] : {std::pair{"bareStep/", "Box2D's world step"},
                                      std::pair{"bareCollideStep/", "Box2D's collision alone"}}) {
                double bare = bench::find(results, peer + args).cpuSeconds;
                // A bare run left out by a filter reads as 0 and yields 0 here, not a division by
                // zero.
                double ratio = bare > 0 ? engine / bare : 0;
                figures.push_back({fmt::format("physics step, engine / bare ({} + DetourCrowd): {}", name, label),
                                   ratio, "x", "<= 1.3x", ratio <= 1.3});
            }
        }
        return figures;
    });
}
