#pragma once
// Path agents on DetourCrowd over the navigation mesh of the scene's
// NavField. In each physics step, before the simulation: the mesh is
// rebuilt if the field or its obstacles changed, every agent takes its new
// destination and settings, the crowd moves, and the agents place their units
// and turn their rotators.
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine_system.h"
#include "platform/math.h"

class dtCrowd;

namespace engine {

class NavField;
class NavMesh;
class PathAgent;
class World;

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
    void updateMesh();
    std::vector<std::vector<Vec2>> obstacleOutlines() const;
    void resetCrowd(int capacity);
    void leaveCrowd(PathAgent& agent);
    void joinCrowd(PathAgent& agent);
    void steer(PathAgent& agent);
    void requestPath(PathAgent& agent);
    void follow(PathAgent& agent, float step);
    void turnRotator(PathAgent& agent, Vec2 heading, float step);

    World& world_;
    NavField* field_ = nullptr;
    std::unique_ptr<NavMesh> mesh_;
    bool meshReady_ = false;
    std::vector<std::vector<Vec2>> builtObstacles_;
    std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd_;
    int capacity_ = 0;
    std::vector<PathAgent*> agents_;  // in the order they were enabled
};

}  // namespace engine
