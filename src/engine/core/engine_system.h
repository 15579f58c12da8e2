#pragma once
// Engine pieces that run at fixed points of the frame (the scene manager,
// physics, navigation, presentation) plug in here; the World calls them in the
// documented frame order, each hook in the order the systems were installed.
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
    // After the end-of-frame destruction: a scene load asked for during the
    // frame takes effect (the scene manager's).
    virtual void onPendingLoad(World&) {}
    virtual void onEndOfFrame(World&) {}
    // The entity just left the active hierarchy (deactivated or about to be destroyed).
    virtual void onEntityDeactivated(Entity&) {}
    virtual void onEntityDestroyed(Entity&) {}
    virtual void onLayerChanged(Entity&) {}
    // The old scene's entities are gone; the new scene's are about to come.
    virtual void onSceneUnloaded(World&) {}
    // After the components' focus hooks: the window lost or regained focus,
    // or the app goes to the background or comes back.
    virtual void onApplicationFocus(World&, bool /*hasFocus*/) {}
};

}  // namespace engine
