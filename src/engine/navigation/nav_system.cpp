#include "engine/navigation/nav_system.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/physics/collider.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/navigation/nav_field.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/path_agent.h"
#include "engine/physics/physics_system.h"
#include "engine/core/world.h"

namespace engine {

namespace {
constexpr int kMinCapacity = 16;
// Sizes the crowd's neighbour grid and how far off the mesh an agent may be
// placed and still be put on it [world units].
constexpr float kMaxAgentRadius = 1.0f;
constexpr float kAgentHeight = 1.0f;  // the field is flat: any height will do
constexpr int kOutlineSegments = 16;  // of round obstacles
constexpr float kTurningSpeed = 1e-3f;  // slower than this an agent keeps its facing [world units per second]
constexpr float kPlacementSlack = 1e-4f;  // moves smaller than this are the agent's own [world units]
constexpr unsigned char kWalkingFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                                        DT_CROWD_SEPARATION;

float facingOf(Vec2 heading) { return std::atan2(heading.y, heading.x) * 57.29578f - 90.0f; }

// The signed turn from `from` to `to`, in (-180, 180].
float turnBetween(float from, float to) {
    float d = wrapDegrees360(to - from);
    return d > 180.0f ? d - 360.0f : d;
}

// Velocity sampling (obstacle avoidance) is most of the crowd's cost, and it
// only matters near other agents. Without a neighbour in the query range the
// best sample is the desired velocity, to the sampling's resolution (the
// walls count only for a velocity heading into one, and the path keeps clear
// of them). An agent that stands has a desired speed of zero, so every sample
// is zero. The neighbours are those the crowd found in its last update.
bool needsAvoidance(const dtCrowdAgent& a) {
    bool followsPath = a.targetState != DT_CROWDAGENT_TARGET_NONE && a.targetState != DT_CROWDAGENT_TARGET_VELOCITY;
    return followsPath && a.nneis > 0;
}

dtCrowdAgentParams crowdParams(const PathAgent& agent, bool avoid) {
    float speed = agent.rotateOnly ? 0.0f : agent.maxSpeed;
    dtCrowdAgentParams p{};
    p.radius = agent.radius;
    p.height = kAgentHeight;
    p.maxAcceleration = agent.accelerationLimit();
    p.maxSpeed = speed;
    p.collisionQueryRange = agent.radius * 12.0f;
    p.pathOptimizationRange = agent.radius * 30.0f;
    p.separationWeight = 2.0f;
    // Velocity sampling needs a speed to sample up to.
    p.updateFlags = avoid && speed > 0 ? kWalkingFlags | DT_CROWD_OBSTACLE_AVOIDANCE : kWalkingFlags;
    return p;
}
}  // namespace

NavigationSystem::NavigationSystem(World& world) : world_(world), crowd_(dtAllocCrowd(), dtFreeCrowd) {}

NavigationSystem::~NavigationSystem() = default;

std::optional<Vec2> NavigationSystem::nearestWalkable(Vec2 p) const {
    if (!meshReady_) return std::nullopt;
    const NavFieldShape& shape = mesh_->shape();
    Vec2 span = shape.max - shape.min;
    const float halfExtents[3] = {span.x, 1.0f, span.y};
    float at[3], nearest[3];
    // From far outside the field, look from its edge.
    toRecast({std::clamp(p.x, shape.min.x, shape.max.x), std::clamp(p.y, shape.min.y, shape.max.y)}, at);
    dtPolyRef ref = 0;
    dtQueryFilter filter;
    crowd_->getNavMeshQuery()->findNearestPoly(at, halfExtents, &filter, &ref, nearest);
    if (!ref) return std::nullopt;
    return fromRecast(nearest);
}

// ---------------------------------------------------------------- membership

void NavigationSystem::attach(NavField& field) { field_ = &field; }

void NavigationSystem::detach(NavField& field) {
    if (field_ == &field) field_ = nullptr;
}

void NavigationSystem::attach(PathAgent& agent) {
    agent.nav_ = this;
    agent.crowdIndex_ = -1;
    agents_.push_back(&agent);
}

void NavigationSystem::detach(PathAgent& agent) {
    leaveCrowd(agent);
    agent.nav_ = nullptr;
    std::erase(agents_, &agent);
}

void NavigationSystem::leaveCrowd(PathAgent& agent) {
    if (agent.crowdIndex_ >= 0) crowd_->removeAgent(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
}

void NavigationSystem::joinCrowd(PathAgent& agent) {
    if (!meshReady_ || agent.crowdIndex_ >= 0) return;
    float at[3];
    toRecast(agent.entity().position().xy(), at);
    dtCrowdAgentParams params = crowdParams(agent, false);
    int index = crowd_->addAgent(at, &params);
    if (index < 0) {  // full: a bigger crowd takes everyone, this agent too
        resetCrowd(std::max(kMinCapacity, capacity_ * 2));
        return;
    }
    agent.crowdIndex_ = index;
    agent.offMesh_ = crowd_->getAgent(index)->state == DT_CROWDAGENT_STATE_INVALID;
    agent.requested_.reset();
    agent.path_ = PathAgent::PathState::NotPlanned;
    agent.placedVersion_ = agent.entity().transformVersion();
}

// Along the surface, so that a push never carries a unit through an
// obstacle. The crowd moves its agents' corridors with this same query
// between its updates; Detour hands it out const, but the corridor wants it
// writable for its node pool.
bool NavigationSystem::nudge(PathAgent& agent, Vec2 to) {
    dtCrowdAgent* crowdAgent = crowd_->getEditableAgent(agent.crowdIndex_);
    float at[3];
    toRecast(to, at);
    auto* query = const_cast<dtNavMeshQuery*>(crowd_->getNavMeshQuery());
    if (!crowdAgent->corridor.movePosition(at, query, crowd_->getFilter(0))) return false;
    dtVcopy(crowdAgent->npos, crowdAgent->corridor.getPos());
    return true;
}

void NavigationSystem::resetCrowd(int capacity) {
    capacity_ = capacity;
    crowd_->init(capacity, kMaxAgentRadius, &mesh_->detour());
    for (PathAgent* a : agents_) a->crowdIndex_ = -1;
    for (PathAgent* a : agents_) joinCrowd(*a);
}

// ---------------------------------------------------------------- the mesh

bool NavigationSystem::refreshObstacles() {
    auto* physics = world_.system<PhysicsSystem>();
    int layer = field_->obstacleLayerIndex();
    size_t count = 0;
    bool changed = false;
    if (physics && layer >= 0)
        for (const Collider* c : physics->colliders())
            if (c->entity().layer() == layer && !c->isTrigger()) changed |= refreshObstacle(count++, *c);
    if (count != obstacles_.size()) {
        obstacles_.resize(count);
        changed = true;
    }
    return changed;
}

bool NavigationSystem::refreshObstacle(size_t index, const Collider& collider) {
    if (index == obstacles_.size()) obstacles_.emplace_back();
    Obstacle& known = obstacles_[index];
    uint64_t version = collider.entity().transformVersion();
    collider.writeLocalShape(shapeNow_);
    if (known.serial == collider.serial() && known.transformVersion == version && known.shape == shapeNow_) return false;
    // Moved or replaced, perhaps to the same place.
    std::vector<Vec2> outline = collider.worldShape().outline(kOutlineSegments);
    bool changed = outline != known.outline;
    known.serial = collider.serial();
    known.transformVersion = version;
    std::swap(known.shape, shapeNow_);
    known.outline = std::move(outline);
    return changed;
}

std::vector<std::vector<Vec2>> NavigationSystem::obstacleOutlines() const {
    std::vector<std::vector<Vec2>> outlines;
    for (const Obstacle& o : obstacles_) outlines.push_back(o.outline);
    return outlines;
}

void NavigationSystem::updateMesh() {
    if (!field_) {
        for (PathAgent* a : agents_) leaveCrowd(*a);
        mesh_.reset();
        meshReady_ = false;
        return;
    }
    NavFieldShape shape = field_->shape();
    bool fresh = !mesh_ || !(mesh_->shape() == shape);
    if (!refreshObstacles() && !fresh) return;
    if (fresh) {
        for (PathAgent* a : agents_) leaveCrowd(*a);
        mesh_ = std::make_unique<NavMesh>(shape);
        capacity_ = 0;
    }
    meshReady_ = mesh_->rebuild(obstacleOutlines());
    if (!meshReady_ && fresh)
        logError("NavField on " + field_->entity().name() +
                 ": no walkable mesh (size and cell size must be positive and finite, and leave room for the "
                 "agent radius); path agents stand still");
    if (!meshReady_) {
        for (PathAgent* a : agents_) leaveCrowd(*a);
        return;
    }
    if (capacity_ == 0) {
        resetCrowd(std::max(kMinCapacity, static_cast<int>(agents_.size()) * 2));
        return;
    }
    // Every agent plans anew over the new tile (a destination it could not
    // reach may be open now); agents the crowd found off the old mesh get a
    // fresh start.
    for (PathAgent* a : agents_) {
        a->requested_.reset();
        if (a->crowdIndex_ >= 0 && crowd_->getAgent(a->crowdIndex_)->state == DT_CROWDAGENT_STATE_INVALID) {
            leaveCrowd(*a);
            joinCrowd(*a);
        }
    }
}

// ---------------------------------------------------------------- stepping

void NavigationSystem::onPhysicsStep(World&, float step) {
    updateMesh();
    if (!meshReady_) return;
    for (PathAgent* a : agents_) steer(*a);
    crowd_->update(step, nullptr);
    for (PathAgent* a : agents_) follow(*a, step);
}

void NavigationSystem::steer(PathAgent& agent) {
    Entity& e = agent.entity();
    if (agent.crowdIndex_ >= 0 && e.transformVersion() != agent.placedVersion_) {
        // Code placed the unit: the agent goes on from there. A jump (a
        // respawn) starts it afresh; a nudge within its radius (a push, a
        // lunge, every step) keeps its walk, which a fresh start each step
        // would hold to the first sliver of its acceleration.
        Vec2 crowdAt = fromRecast(crowd_->getAgent(agent.crowdIndex_)->npos);
        float moved = (crowdAt - e.position().xy()).sqrMagnitude();
        bool nudged = moved <= agent.radius * agent.radius && nudge(agent, e.position().xy());
        if (moved > kPlacementSlack * kPlacementSlack && !nudged) leaveCrowd(agent);
    }
    joinCrowd(agent);
    if (agent.crowdIndex_ < 0 || agent.offMesh_) return;
    if (Entity* target = agent.followTarget.get(); target && target->activeInHierarchy())
        agent.setDestination(target->position());
    if (!agent.isStopped) {
        if (agent.requested_ != agent.destination_.xy()) requestPath(agent);
    } else if (agent.requested_) {
        const float still[3] = {0, 0, 0};
        crowd_->requestMoveVelocity(agent.crowdIndex_, still);
        agent.requested_.reset();
        agent.path_ = PathAgent::PathState::NotPlanned;
    }
    dtCrowdAgentParams params = crowdParams(agent, needsAvoidance(*crowd_->getAgent(agent.crowdIndex_)));
    crowd_->updateAgentParameters(agent.crowdIndex_, &params);
}

void NavigationSystem::requestPath(PathAgent& agent) {
    Vec2 destination = agent.destination_.xy();
    agent.requested_ = destination;
    // Far from the mesh the nearest walkable point is where it heads.
    std::optional<Vec2> goal = nearestWalkable(destination);
    if (!goal) {
        agent.path_ = PathAgent::PathState::Unreachable;
        return;
    }
    const float halfExtents[3] = {0.01f, 1.0f, 0.01f};
    float at[3], snapped[3];
    toRecast(*goal, at);
    dtPolyRef ref = 0;
    crowd_->getNavMeshQuery()->findNearestPoly(at, halfExtents, crowd_->getFilter(0), &ref, snapped);
    if (!ref || !crowd_->requestMoveTarget(agent.crowdIndex_, ref, snapped)) {
        agent.path_ = PathAgent::PathState::Unreachable;
        return;
    }
    agent.path_ = PathAgent::PathState::Planning;
}

void NavigationSystem::follow(PathAgent& agent, float step) {
    if (agent.crowdIndex_ < 0) return;
    const dtCrowdAgent& crowdAgent = *crowd_->getAgent(agent.crowdIndex_);
    agent.offMesh_ = crowdAgent.state == DT_CROWDAGENT_STATE_INVALID;
    if (agent.offMesh_) return;
    if (agent.requested_ && agent.path_ != PathAgent::PathState::Unreachable) {
        switch (crowdAgent.targetState) {
            case DT_CROWDAGENT_TARGET_VALID:
                agent.path_ = PathAgent::PathState::Ready;
                agent.pathEnd_ = fromRecast(crowdAgent.corridor.getTarget());
                break;
            case DT_CROWDAGENT_TARGET_FAILED: agent.path_ = PathAgent::PathState::Unreachable; break;
            default: agent.path_ = PathAgent::PathState::Planning; break;
        }
    }
    Entity& e = agent.entity();
    Vec3 was = e.position();
    Vec2 at = fromRecast(crowdAgent.npos);
    if (at != was.xy()) e.setPosition({at.x, at.y, was.z});
    agent.velocity_ = fromRecast(crowdAgent.vel);
    Vec2 heading = agent.velocity_;
    if (agent.rotateOnly && crowdAgent.ncorners > 0) heading = fromRecast(crowdAgent.cornerVerts) - at;
    if (heading.sqrMagnitude() > kTurningSpeed * kTurningSpeed) turnRotator(agent, heading, step);
    agent.placedVersion_ = e.transformVersion();
}

void NavigationSystem::turnRotator(PathAgent& agent, Vec2 heading, float step) {
    Entity& unit = agent.entity();
    Entity* rotator = agent.rotator.empty() ? nullptr : unit.childByName(agent.rotator);
    if (!rotator) rotator = &unit;
    float now = rotator->rotation();
    float turn = turnBetween(now, facingOf(heading));
    if (agent.rotationSpeed > 0) {
        float most = agent.rotationSpeed * step;
        turn = std::clamp(turn, -most, most);
    }
    if (turn != 0) rotator->setRotation(now + turn);
}

}  // namespace engine
