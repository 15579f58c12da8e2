#pragma once
// A trigger area that removes whatever enters it: the entity that owns the
// entering collider is destroyed (with the log line "object enter"). Its
// layer decides what can enter.
#include "engine/core/component.h"
#include "engine/physics/physics_listener.h"

namespace game {

class DestroyObject : public engine::Component, public engine::PhysicsListener {
public:
    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
