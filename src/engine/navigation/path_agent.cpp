/*
 * Keeps the agent's side of path following: the wanted destination and the answer to whether the
 * walk has ended. Enabling attaches the agent to the world's NavigationSystem, whose physics steps
 * write the crowd slot, path state and path end that reachedDestination reads, so a new
 * destination takes effect only at the next step.
 */
#include "engine/navigation/path_agent.h"

#include "engine/core/entity.h"
#include "engine/data/fields.h"
#include "engine/navigation/nav_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/core/world.h"

namespace engine {

const FieldTable<PathAgent> PathAgent::fields{
    field("maxSpeed", &PathAgent::maxSpeed),
    field("maxAcceleration", &PathAgent::maxAcceleration),
    field("radius", &PathAgent::radius),
    field("endReachedDistance", &PathAgent::endReachedDistance),
    field("rotationSpeed", &PathAgent::rotationSpeed),
    field("isStopped", &PathAgent::isStopped),
    field("rotateOnly", &PathAgent::rotateOnly),
    field("followTarget", &PathAgent::followTarget),
    field("rotator", &PathAgent::rotator)};

void PathAgent::setDestination(Vec3 destination) {
    destination_ = {destination.x, destination.y, 0};
    hasDestination_ = true;
}

float PathAgent::accelerationLimit() const {
    // With maxSpeed 4, a value of -2.5 gives 10, so full speed takes 0.4 s; the negative form
    // keeps that time the same at other speeds.
    return maxAcceleration < 0 ? -maxAcceleration * maxSpeed : maxAcceleration;
}

bool PathAgent::reachedDestination() const {
    auto within = [&](Vec2 a, Vec2 b) { return (a - b).sqrMagnitude() <= endReachedDistance * endReachedDistance; };
    Vec2 at = entity().position().xy();
    if (crowdIndex_ < 0 || offMesh_) return within(at, destination_.xy());
    // Until the next step path_ and pathEnd_ still describe the previous walk, and a Ready left
    // from it would answer for the wrong destination.
    if (requested_ != destination_.xy()) return false;  // not planned yet
    switch (path_) {
        case PathState::Ready: return within(at, pathEnd_);
        case PathState::Unreachable: return true;
        default: return false;
    }
}

void PathAgent::setBodyFollowsTransform(bool follows) {
    if (auto* body = entity().getComponent<Rigidbody2D>()) body->setFollowsTransform(follows);
}

void PathAgent::onEnable() {
    // A destination set before enabling is kept; otherwise a stale one would send the unit off.
    if (!hasDestination_) setDestination(entity().position());
    setBodyFollowsTransform(true);
    if (auto* nav = world().system<NavigationSystem>()) nav->attach(*this);
}

// Again at start: a body added after the agent is found now.
void PathAgent::onStart() { setBodyFollowsTransform(true); }

// A unit switched off and on again (a respawn) stands where it comes back.
void PathAgent::onDisable() {
    hasDestination_ = false;
    setBodyFollowsTransform(false);
    if (nav_) nav_->detach(*this);
}

}  // namespace engine
