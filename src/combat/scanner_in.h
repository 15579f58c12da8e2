#pragma once
// The inner sensing area of a unit: reports enemies of the unit (its parent
// entity) that come within range minus 0.5. Only entities tagged with a team
// name are reported, in practice the units' own root colliders.
#include "engine/core/component.h"
#include "engine/physics/physics_listener.h"
#include "engine/core/entity_ref.h"
#include "engine/core/event.h"

namespace game {

class ScannerIn : public engine::Component, public engine::PhysicsListener {
public:
    engine::Event<engine::EntityRef> OnObjEnter;

    // The inner circle is this much smaller than the outer one, so an enemy
    // moving about in the band between them keeps whatever state it had.
    static constexpr float kInnerMargin = 0.5f;

    void onStart() override;
    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
