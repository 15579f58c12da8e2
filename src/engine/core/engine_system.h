#pragma once
// Engine pieces that run at fixed points of the frame (physics, presentation,
// input) plug in here; the World calls them in the documented frame order.
namespace engine {

class World;
class Entity;
class Component;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void onInput(World&) {}
    // One fixed step: simulation and its trigger/collision reports. Runs
    // after the components' physics-step hooks.
    virtual void onPhysicsStep(World&, float /*stepSeconds*/) {}
    // Animation, tweens, drawing.
    virtual void onPresent(World&) {}
    virtual void onEndOfFrame(World&) {}
    // The entity just left the active hierarchy (deactivated or about to be destroyed).
    virtual void onEntityDeactivated(Entity&) {}
    virtual void onEntityDestroyed(Entity&) {}
    virtual void onLayerChanged(Entity&) {}
    // The old scene's entities are gone; the new scene's are about to come.
    virtual void onSceneUnloaded(World&) {}
};

}  // namespace engine
