#pragma once
// A sensing area that reports enemies entering (of its parent entity) and
// leaving (of its own entity), with no radius of its own.
#include "engine/core/component.h"
#include "engine/physics/physics_listener.h"
#include "engine/core/entity_ref.h"
#include "engine/core/event.h"

namespace game {

class Scanner : public engine::Component, public engine::PhysicsListener {
public:
    engine::Event<engine::EntityRef> OnObjEnter;
    engine::Event<engine::EntityRef> OnObjExit;

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerLeave(engine::Collider& other) override;
};

}  // namespace game
