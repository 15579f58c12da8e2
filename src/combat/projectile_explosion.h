#pragma once
// A projectile that, at its first enemy contact, damages every enemy hit area
// within `_hitRadius` and flies on; an obstacle ends it.
#include "combat/projectile.h"

namespace game {

class ProjectileExplosion : public Projectile {
public:
    void onTriggerEnter(engine::Collider& other) override;
    void onCollisionEnter(engine::Collider& other) override;

    // Runs the explosion as if `other` had entered its trigger area (the
    // falling hazard calls this where it lands).
    void ManualActiveExplotion(engine::Collider& other) { onTriggerEnter(other); }
    float getRadius() const { return _hitRadius; }

    float _hitRadius = 2;

    static const engine::FieldTable<ProjectileExplosion> fields;

private:
    void explode();
};

}  // namespace game
