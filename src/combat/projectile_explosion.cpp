/*
 * Replaces the basic single hit with damage over a circle. An enemy hit area entering the trigger
 * passes the team and `hitted` checks, then the effect is spawned and explode() searches around
 * the projectile. Registered debuffs are not applied here, and the projectile is not destroyed by
 * the hit.
 */
#include "combat/projectile_explosion.h"

#include "engine/data/assets.h"
#include "engine/data/fields.h"
#include "engine/physics/collider.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/physics/physics_system.h"
#include "engine/core/world.h"

namespace game {

namespace {
constexpr const char* kObstacleTag = "Obstacle";
}

const engine::FieldTable<ProjectileExplosion> ProjectileExplosion::fields(
    Projectile::commonFields(), {engine::field("_hitRadius", &ProjectileExplosion::_hitRadius)});

void ProjectileExplosion::onTriggerEnter(engine::Collider& other) {
    engine::logMessage("OO");
    if (other.entity().compareTag(kHitAreaTag)) {
        const engine::Entity* unit = other.entity().parent();
        engine::logMessage("AA");
        if (!unit || !isEnemyOfAttacker(*unit) || hitted) return;
        engine::logMessage("BB");
        spawnHitEffect(entity().position());
        explode();
        // A piercing projectile leaves this unset and so explodes again at each further enemy
        // contact.
        if (!isPiercing) hitted = true;
    } else if (other.entity().compareTag(kObstacleTag)) {
        // An obstacle ends the projectile without an explosion.
        destroySelf();
    }
}

void ProjectileExplosion::onCollisionEnter(engine::Collider& other) {
    // Covers obstacles that report a solid collision instead of a trigger entry.
    if (other.entity().compareTag(kObstacleTag)) destroySelf();
}

// Every enemy hit area in the circle takes the damage, so a unit with two hit
// areas inside takes it twice.
void ProjectileExplosion::explode() {
    auto* physics = world().system<engine::PhysicsSystem>();
    uint32_t mask = world().assets().layers().mask({kHitAreaLayer});
    // The circle is centred on the projectile, not on the collider that set it off.
    for (engine::Collider* area : physics->overlapCircle(entity().position().xy(), _hitRadius, mask)) {
        engine::Entity* unit = area->entity().parent();
        if (unit && isEnemyOfAttacker(*unit)) damage(*unit);
    }
}

}  // namespace game
