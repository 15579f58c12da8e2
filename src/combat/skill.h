#pragma once
// A unit's one attack: it decides whether an enemy can be attacked now (the
// sight test within range) and, outside its cooldown, fires the hero's
// projectile from the fire point. The unit controller decides when to
// attack; the skill only enforces the cooldown.
#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/core/event.h"
#include "engine/data/field_values.h"
#include "engine/core/math.h"

namespace game {

class Skill : public engine::Component {
public:
    // After every shot: the unit and the direction from the unit to the fire
    // point (x and y, z = 0, not normalised).
    engine::Event<engine::EntityRef, engine::Vec3> OnAttack;

    void onCreate() override;
    void onStart() override;

    // Fires once unless on cooldown.
    void attack();
    // The sight test within `_range`: the first thing a ray of that length
    // meets, on "Obstacle" or the target's layer, is the target itself.
    bool isTargetAttackable(engine::EntityRef target) const;
    bool isTargetInRange(engine::Vec3 position) const;
    // Strictly below `_cooldown` seconds of game time since the last shot.
    bool IsOnCooldown() const;
    float GetRange() const { return _range; }
    float GetSkillCooldown() const { return _cooldown; }
    bool CanAttackOnMovment() const { return _canAttackOnMovment; }
    bool IsNeedToBeAimed() const { return _needToBeAimed; }

    // The numbers below are replaced from the hero data at the start hook and
    // then kept for the unit's life, through deaths and respawns.
    float _damage = 1;     // per projectile
    float _range = 5;      // world units
    float _projSpeed = 5;  // world units per second
    float _cooldown = 2;   // seconds between shots
    engine::TemplateRef projectile;
    float _projectileOffsetValue = 0;  // degrees the shot is swung about the unit

    // Game clock at the last shot. Kept in double, as the clock is, so a shot
    // exactly `_cooldown` after the last one lands off the cooldown.
    double _cooldownStartTime = 0;
    engine::EntityRef _firePoint;  // "Rotator/FirePoint", or the unit itself

    static const engine::FieldTable<Skill> fields;

private:
    static constexpr bool _canAttackOnMovment = false;
    static constexpr bool _needToBeAimed = true;

    void fire(engine::Entity& firePoint);
};

}  // namespace game
