#pragma once
// What a shot hurts and a bank watches die: a unit's hit points as combat
// sees them. The units' Health is the one kind; combat sits below the units
// and knows them by this alone.
#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/core/event.h"

namespace game {

class Damageable : public engine::Component {
public:
    // Once per death, with the unit.
    engine::Event<engine::EntityRef> OnDeath;

    // The attacker of the last hit is counted as the killer.
    virtual void TakeDamage(float damageValue, engine::EntityRef attacker = {}) = 0;
};

}  // namespace game
