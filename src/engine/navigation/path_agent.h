#pragma once
// A unit's path agent: walks the unit's entity over the scene's navigation
// field (NavField) to a destination, around obstacles and other agents
// (DetourCrowd), keeping the entity's z. While it walks it turns the child
// named by `rotator` (the entity itself when there is none) to face where it
// goes, by the facing convention: angle 0 faces +y, the facing of (dx, dy) is
// atan2(dy, dx) in degrees - 90. Agents advance in each physics step, before
// the simulation, so a fixed frame time gives the same walk every run.
//
// Where the agent moves its unit, the agent's position wins: it sets
// followsTransform on the unit's Rigidbody2D. When code moves the unit (a
// respawn, a push), the agent takes up the new position.
//
//   agent.setDestination(point);     agent.isStopped = false;
//   if (agent.reachedDestination()) ...
//
// Scene files: "PathAgent" {maxSpeed, maxAcceleration, radius,
// endReachedDistance, rotationSpeed, isStopped, rotateOnly, followTarget, rotator}.
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/data/field_values.h"
#include "engine/core/math.h"

namespace engine {

class NavigationSystem;

class PathAgent final : public Component {
public:
    float maxSpeed = 1;  // [world units per second]
    // [world units per second squared]; a negative value is the inverse of
    // the time to reach maxSpeed: -6 reaches it in 1/6 s.
    float maxAcceleration = -2.5f;
    float radius = 0.2f;              // how far it keeps from other agents [world units]
    float endReachedDistance = 0.2f;  // this close to the end of its path it has arrived [world units]
    float rotationSpeed = 360;        // how fast it turns the rotator [degrees per second]; 0 turns at once
    bool isStopped = false;           // stands (slowing down as it accelerates), keeping its path
    bool rotateOnly = false;          // turns the rotator along its path but does not move
    EntityRef followTarget;           // while set and active, its position is the destination, every step
    std::string rotator;              // the child that turns, a path below the entity ("Turret/Gun")

    // z is ignored. Until the first destination, and again after the agent
    // is disabled or its unit deactivated, the agent's own position is.
    void setDestination(Vec3 destination);
    Vec3 destination() const { return destination_; }
    // Arrived within endReachedDistance of the end of its path. A destination
    // it cannot reach counts as reached at the nearest point it can walk to
    // (the walk ends instead of going on for ever).
    bool reachedDestination() const;
    Vec2 velocity() const { return velocity_; }
    // The acceleration in world units per second squared that maxAcceleration means.
    float accelerationLimit() const;

    void onEnable() override;
    void onStart() override;
    void onDisable() override;

    static const FieldTable<PathAgent> fields;

private:
    friend class NavigationSystem;
    enum class PathState { NotPlanned, Planning, Ready, Unreachable };

    void setBodyFollowsTransform(bool follows);

    NavigationSystem* nav_ = nullptr;
    Vec3 destination_;
    bool hasDestination_ = false;
    int crowdIndex_ = -1;               // its slot in the crowd, -1 when not in it
    bool offMesh_ = false;              // placed where the field is not
    uint64_t placedVersion_ = 0;        // the entity's transform version the agent last placed it at
    std::optional<Vec2> requested_;     // the destination last handed to the crowd
    PathState path_ = PathState::NotPlanned;
    Vec2 pathEnd_;                      // where the planned path ends
    Vec2 velocity_;
};

}  // namespace engine
