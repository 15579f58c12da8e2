#pragma once
// The two sides of a debuff: the effect, and the carrier (a projectile, an
// area) that applies it at the moment of contact. Debuff components sit next
// to their carrier on the same entity and register with it at their start.
#include "engine/core/entity_ref.h"

namespace game {

class DeBuff {
public:
    virtual ~DeBuff() = default;
    // Applies the effect to `target` (a unit) now.
    virtual void activeDebuff(engine::EntityRef target) = 0;
};

class debuffActivator {
public:
    virtual ~debuffActivator() = default;
    virtual void addDebuff(DeBuff& debuff) = 0;
};

}  // namespace game
