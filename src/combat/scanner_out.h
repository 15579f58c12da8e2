#pragma once
// The outer sensing area of a unit: reports entities that leave its full
// range. The enemy test compares against this area's own entity, not the
// unit, so an area tagged with a team name also reports friends leaving; the
// bank ignores entities it does not hold.
#include "engine/core/component.h"
#include "engine/physics/physics_listener.h"
#include "engine/core/entity_ref.h"
#include "engine/core/event.h"

namespace game {

class ScannerOut : public engine::Component, public engine::PhysicsListener {
public:
    engine::Event<engine::EntityRef> OnObjExit;

    void onStart() override;
    void onTriggerLeave(engine::Collider& other) override;
};

}  // namespace game
