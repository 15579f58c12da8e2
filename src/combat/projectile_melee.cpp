#include "combat/projectile_melee.h"

#include "engine/data/assets.h"
#include "engine/physics/collider.h"
#include "engine/core/entity.h"
#include "engine/physics/physics_system.h"
#include "engine/core/world.h"

namespace game {

void ProjectileMelee::onTriggerEnter(engine::Collider& other) {
    engine::Entity* unit = hittableUnit(other);
    if (!unit) return;
    if (!isPiercing) hitted = true;
    damage(*unit);
    spawnHitEffect(hitLocation(other));
}

// The first point of `area` along the line from here to its entity, pushed on
// into it by a fifth of the squared distance; here, if the line misses it.
engine::Vec3 ProjectileMelee::hitLocation(const engine::Collider& area) const {
    engine::Vec2 from = entity().position().xy();
    engine::Vec2 toArea = area.entity().position().xy() - from;
    auto* physics = world().system<engine::PhysicsSystem>();
    uint32_t mask = world().assets().layers().mask({kHitAreaLayer});
    for (const engine::RaycastHit& hit : physics->raycastAll(from, toArea, engine::PhysicsSystem::kUnlimited, mask))
        if (hit.collider == &area) return hit.point + toArea.normalized() * (toArea.sqrMagnitude() * 0.2f);
    return from;
}

}  // namespace game
