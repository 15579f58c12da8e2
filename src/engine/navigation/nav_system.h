#pragma once
// Path agents on DetourCrowd over the navigation mesh of the scene's
// NavField. In each physics step, before the simulation: the mesh is
// rebuilt if the field or its obstacles changed, every agent takes its new
// destination and settings, the crowd moves, and the agents place their units
// and turn their rotators. Agents steer round each other (velocity sampling)
// only while they walk a path with another agent within 12 radii.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/navigation/fwd.h"
#include "engine/physics/collider_shape.h"
#include "engine/physics/fwd.h"
#include "engine/core/engine_system.h"
#include "engine/core/fwd.h"
#include "engine/core/math.h"

class dtCrowd;

namespace engine {

class NavigationSystem final : public EngineSystem {
public:
    explicit NavigationSystem(World& world);
    ~NavigationSystem() override;

    bool hasMesh() const { return meshReady_; }
    // The walkable point nearest `p`, or none when there is no mesh or nothing near.
    std::optional<Vec2> nearestWalkable(Vec2 p) const;

    void onPhysicsStep(World& world, float stepSeconds) override;

    // Called from the enable and disable hooks of fields and agents.
    void attach(NavField& field);
    void detach(NavField& field);
    void attach(PathAgent& agent);
    void detach(PathAgent& agent);

private:
    // An obstacle as the mesh was last built with it. A collider's serial is
    // never reused and its entity's transform version counts every move of it
    // or of an ancestor, so an obstacle that did not change is told without
    // working out its outline.
    struct Obstacle {
        uint64_t serial = 0;
        uint64_t transformVersion = 0;
        ColliderShape shape;        // in its entity's space
        std::vector<Vec2> outline;  // in the world's
    };

    void updateMesh();
    // Takes in the obstacles' present state; true when an outline changed.
    bool refreshObstacles();
    bool refreshObstacle(size_t index, const Collider& collider);
    std::vector<std::vector<Vec2>> obstacleOutlines() const;
    void resetCrowd(int capacity);
    void leaveCrowd(PathAgent& agent);
    void joinCrowd(PathAgent& agent);
    // Moves the agent's crowd position along the mesh to where code placed
    // its unit, keeping its velocity and path; false when the mesh refuses.
    bool nudge(PathAgent& agent, Vec2 to);
    void steer(PathAgent& agent);
    void requestPath(PathAgent& agent);
    void follow(PathAgent& agent, float step);
    void turnRotator(PathAgent& agent, Vec2 heading, float step);

    World& world_;
    NavField* field_ = nullptr;
    std::unique_ptr<NavMesh> mesh_;
    bool meshReady_ = false;
    std::vector<Obstacle> obstacles_;
    ColliderShape shapeNow_;  // an obstacle's present shape, kept to spare allocations
    std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd_;
    int capacity_ = 0;
    std::vector<PathAgent*> agents_;  // in the order they were enabled
};

}  // namespace engine
