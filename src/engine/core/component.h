#pragma once
// The base of every behaviour. The engine calls the hooks below at fixed
// points of a component's life (see docs/architecture.md):
//   onCreate   once, when its entity is first active in the hierarchy
//   onEnable   after onCreate when enabled, and each time it is enabled and active again
//   onStart    once, before its first onFrame, only while active and enabled
//   onFrame    every frame while active and enabled
//   onPhysicsStep  every physics step while active and enabled
//   onDisable  on the way out (deactivation, disable, destroy)
//   onDestroy  when it or its entity is destroyed (scene changes included)
// (Trigger and collision reports come through the physics layer's
// PhysicsListener, which a component that wants them implements.)
//   onApplicationFocus  when the game loses or regains focus (a phone sends
//              it to the background and may kill it there without an exit)
// The engine, not the component, keeps track of what has run.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/entity_ref.h"
#include "engine/core/fwd.h"
#include "engine/core/routine.h"
#include "engine/core/self_check.h"

namespace engine {


class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onFrame() {}
    virtual void onPhysicsStep() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // Started, active and enabled components only. The store is written
    // right after the focus is lost, so what this hook writes is kept.
    virtual void onApplicationFocus(bool /*hasFocus*/) {}

    Entity& entity() const {
        ST_ASSERT(entity_, "a component reached for its entity before the world attached it");
        return *entity_;
    }
    EntityRef entityRef() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool isDestroyed() const { return destroyed_; }

    // Starts a routine owned by this component; its first step runs now. On
    // an inactive entity nothing starts and an error naming the entity is
    // logged. A name lets stopRoutines(name) end it later.
    RoutineHandle startRoutine(Routine routine, std::string_view name = {});
    void stopRoutine(RoutineHandle routine);
    void stopRoutines();
    void stopRoutines(std::string_view name);

    // What it was registered as; null for a class that was not registered.
    const RegisteredType* type() const { return type_; }
    std::string_view typeName() const;
    uint64_t serial() const { return serial_; }

private:
    friend class World;
    friend class WorldProbe;
    friend class Entity;
    Entity* entity_ = nullptr;
    const RegisteredType* type_ = nullptr;
    uint64_t serial_ = 0;
    bool enabled_ = true;
    // Lifecycle bookkeeping, owned by the engine.
    bool created_ = false;
    bool enableHooked_ = false;  // onEnable ran and onDisable has not yet
    bool started_ = false;
    bool startPending_ = false;
    bool destroyed_ = false;
    bool destroyPending_ = false;
    // Its routines not yet ended nor asked to stop, in start order, so that
    // stopping them never walks the routines of others (a scene's teardown
    // stops every one).
    RoutineState* firstRoutine_ = nullptr;
    RoutineState* lastRoutine_ = nullptr;
};

// A weak handle to `component`, typed as its most useful class.
template <typename T>
Ref<T> refTo(const T* component) {
    if (!component) return {};
    return Ref<T>{component->entityRef(), component->serial()};
}

}  // namespace engine
