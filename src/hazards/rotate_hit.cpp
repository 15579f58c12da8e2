#include "hazards/rotate_hit.h"

#include "engine/data/fields.h"
#include "combat/projectile.h"
#include "combat/projectile_spawning.h"
#include "engine/core/entity.h"
#include "engine/core/world.h"

namespace game {

const engine::FieldTable<RotateHit> RotateHit::fields{
    engine::field("AttackVelocity", &RotateHit::AttackVelocity),
    engine::field("isClockDirection", &RotateHit::isClockDirection),
    engine::field("roationDirection", &RotateHit::roationDirection)};

// The spawner hands the projectile its attacker after creating it, before this start hook.
void RotateHit::onStart() {
    if (isClockDirection) roationDirection = -roationDirection;
    const Projectile* projectile = entity().getComponent<Projectile>();
    attacker = projectile ? projectile->attacker : engine::EntityRef{};
}

void RotateHit::onFrame() {
    const engine::Entity* pivot = attacker.get();
    if (!pivot) return;
    // Only the axis's direction counts, as for any rotation axis.
    float sign = static_cast<float>((roationDirection > 0) - (roationDirection < 0));
    rotateAround(entity(), pivot->position().xy(), AttackVelocity * world().clock().frameTime() * sign);
}

}  // namespace game
