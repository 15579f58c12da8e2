#pragma once
// Circles a projectile round the unit that fired it: every frame it swings
// about the z axis through the attacker's current position by
// `AttackVelocity` degrees per second of game time, counter-clockwise, or
// clockwise with `isClockDirection`. The attacker is the one its Projectile
// names at the start hook; without one it stays where it flies.
#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/data/field_values.h"

namespace game {

class RotateHit : public engine::Component {
public:
    void onStart() override;
    void onFrame() override;

    static const engine::FieldTable<RotateHit> fields;

private:
    engine::EntityRef attacker;  // from the Projectile on this entity
    float AttackVelocity = 50;   // degrees per second
    bool isClockDirection = false;
    float roationDirection = 1;  // the sign of the axis (0, 0, roationDirection)
};

}  // namespace game
