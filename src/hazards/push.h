#pragma once
// A pad that pushes: in every physics step in which a collider stays in its
// trigger area, the entity that owns that collider moves by `direction`
// times the step's time, whatever that entity does on its own. Which
// colliders stay in it (unit bodies, not their sensing circles or hit areas)
// is the layer matrix's business.
#include "engine/core/component.h"
#include "engine/physics/physics_listener.h"
#include "engine/data/field_values.h"
#include "engine/core/math.h"

namespace game {

class push : public engine::Component, public engine::TriggerStayListener {
public:
    engine::Vec3 direction;  // world units per second
    static const engine::FieldTable<push> fields;

    void onTriggerStay(engine::Collider& other) override;
};

}  // namespace game
