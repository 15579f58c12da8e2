#pragma once
// A trigger area below a Tutorial3 entity that opens part 3 of the third
// tutorial on every entry, whatever enters.
#include "engine/core/component.h"
#include "engine/physics/physics_listener.h"
#include "engine/data/field_values.h"

namespace game {

class Tutorial3_Part3_Activator : public engine::Component, public engine::PhysicsListener {
public:
    void onTriggerEnter(engine::Collider& other) override;

    static const engine::FieldTable<Tutorial3_Part3_Activator> fields;
};

}  // namespace game
