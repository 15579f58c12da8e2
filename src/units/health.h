#pragma once
// A unit's hit points. Health sits on a direct child of the unit; "the unit"
// is that child's parent, and both events carry the unit, not the child.
// The last hit plays the death effect, raises OnDeath and deactivates the
// unit; a hit on a unit that is already dead changes nothing.
#include "combat/damageable.h"
#include "engine/core/entity_ref.h"
#include "engine/core/event.h"
#include "engine/data/field_values.h"

namespace engine {
class Entity;
}

namespace game {

class Health : public Damageable {
public:
    // After every hit, with the health left.
    engine::Event<engine::EntityRef, float> OnHit;

    // No clamping: the health may go below 0.
    void TakeDamage(float damageValue, engine::EntityRef attacker = {}) override;
    // Full again, shown on the bar (the respawn's call).
    void ResetHealth();
    float GetCurrentHealth() const { return _currentHeatlh; }
    float GetMaxHealth() const { return _maxHealth; }
    void InitHealth(float maxHealth);
    void RegenerateHealth(float amount);
    void playDeathAnimation();

    void onCreate() override;
    void onStart() override;

    static const engine::FieldTable<Health> fields;

private:
    engine::Entity& unit() const;
    bool onUnit() const;
    bool isDead() const;
    void showOnBar();

    engine::TemplateRef deathAnimation;  // placed where the unit died
    float _currentHeatlh = 4;
    float _maxHealth = 4;  // replaced at start by the hero data's, at the hero's level
};

}  // namespace game
