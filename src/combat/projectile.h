#pragma once
// Every attack is a projectile: a short-lived entity with a 2D rigid body, a
// trigger area and one component of this family, which decides what a hit
// does. What it can hit is a unit's hit area: a child of the unit tagged
// "HeroDamageHitArea"; the unit's Health sits among the unit's children.
//
// Whoever spawns a projectile sets its velocity, `attacker` and (except the
// weighted pool) `shootDamege`.
#include <vector>

#include "combat/debuff.h"
#include "engine/core/component.h"
#include "engine/physics/physics_listener.h"
#include "engine/core/entity_ref.h"
#include "engine/data/field_values.h"
#include "engine/core/math.h"

namespace engine {
class Entity;
}

namespace game {

class Projectile : public engine::Component, public engine::PhysicsListener, public debuffActivator {
public:
    // Debuff components on this entity register here at their start hook.
    void addDebuff(DeBuff& debuff) override { debuffs.push_back(&debuff); }

    // Counts the life time down; the entity goes once it is below 0.
    void onFrame() override;
    // The basic hit.
    void onTriggerEnter(engine::Collider& other) override;

    engine::EntityRef attacker;  // the unit that fired
    // Set by the first hit of a non-piercing projectile; blocks further hits.
    bool hitted = false;
    float SelfDestroyAfter = 5;  // seconds of life left
    engine::TemplateRef HitEffectObject;  // optional
    bool isPiercing = false;
    // Applied in order to a unit that is hit; they live on this same entity.
    std::vector<DeBuff*> debuffs;
    float shootDamege = 0;  // per hit

    static const engine::FieldTable<Projectile> fields;
    // For the tables of the kinds of projectile, built in other files: a
    // function, since another file's static table may not exist yet.
    static engine::FieldTable<Projectile> commonFields();

    static constexpr const char* kHitAreaTag = "HeroDamageHitArea";
    static constexpr const char* kHitAreaLayer = "DamageHitArea";

protected:
    // The unit behind a hit area that this projectile may hit: an enemy of
    // its attacker, and no earlier hit blocking it. None for anything else.
    engine::Entity* hittableUnit(const engine::Collider& other) const;
    // Spawns the hit effect, if any, one unit below `at` in z.
    void spawnHitEffect(engine::Vec3 at) const;
    void destroySelf();
    bool isEnemyOfAttacker(const engine::Entity& unit) const;
    // Deals `shootDamege` to the Health among the unit's children.
    void damage(engine::Entity& unit) const;
};

}  // namespace game
