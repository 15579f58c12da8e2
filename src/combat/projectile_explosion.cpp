#include "combat/projectile_explosion.h"

#include "platform/assets.h"
#include "platform/collider.h"
#include "platform/entity.h"
#include "platform/log.h"
#include "platform/physics_system.h"
#include "platform/world.h"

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
        if (!isPiercing) hitted = true;
    } else if (other.entity().compareTag(kObstacleTag)) {
        destroySelf();
    }
}

void ProjectileExplosion::onCollisionEnter(engine::Collider& other) {
    if (other.entity().compareTag(kObstacleTag)) destroySelf();
}

// Every enemy hit area in the circle takes the damage, so a unit with two hit
// areas inside takes it twice.
void ProjectileExplosion::explode() {
    auto* physics = world().system<engine::PhysicsSystem>();
    uint32_t mask = world().assets().layers().mask({kHitAreaLayer});
    for (engine::Collider* area : physics->overlapCircle(entity().position().xy(), _hitRadius, mask)) {
        engine::Entity* unit = area->entity().parent();
        if (unit && isEnemyOfAttacker(*unit)) damage(*unit);
    }
}

}  // namespace game
