#include "combat/projectile.h"

#include <fmt/format.h>

#include "combat/damageable.h"
#include "engine/data/fields.h"
#include "foundation/team_tool.h"
#include "engine/data/assets.h"
#include "engine/physics/collider.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace game {

engine::FieldTable<Projectile> Projectile::commonFields() {
    return {
        engine::field("attacker", &Projectile::attacker),
        engine::field("SelfDestroyAfter", &Projectile::SelfDestroyAfter),
        engine::field("HitEffectObject", &Projectile::HitEffectObject),
        engine::field("isPiercing", &Projectile::isPiercing),
        engine::field("shootDamege", &Projectile::shootDamege),
    };
}

const engine::FieldTable<Projectile> Projectile::fields = Projectile::commonFields();

void Projectile::onFrame() {
    SelfDestroyAfter -= world().clock().frameTime();
    if (SelfDestroyAfter < 0) destroySelf();
}

// Destruction waits for the end of the frame, so further enter reports of the
// same physics step still arrive: a piercing projectile hits them all, a
// non-piercing one has `hitted` set before it deals damage and ignores them.
void Projectile::onTriggerEnter(engine::Collider& other) {
    engine::Entity* unit = hittableUnit(other);
    if (!unit) return;
    if (!isPiercing) hitted = true;
    damage(*unit);
    for (DeBuff* debuff : debuffs) debuff->activeDebuff(unit->ref());
    spawnHitEffect(entity().position());
    destroySelf();
}

engine::Entity* Projectile::hittableUnit(const engine::Collider& other) const {
    if (!other.entity().compareTag(kHitAreaTag)) return nullptr;
    engine::Entity* unit = other.entity().parent();
    if (!unit || !isEnemyOfAttacker(*unit) || hitted) return nullptr;
    return unit;
}

// A projectile whose attacker is gone harms no one.
bool Projectile::isEnemyOfAttacker(const engine::Entity& unit) const {
    const engine::Entity* shooter = attacker.get();
    return shooter && TeamTool::isEnemy(*shooter, unit);
}

void Projectile::damage(engine::Entity& unit) const {
    if (Damageable* health = unit.getComponentInChildren<Damageable>())
        health->TakeDamage(shootDamege, attacker);
    else
        engine::logError(fmt::format("No Health below the hit unit '{}'", unit.name()));
}

void Projectile::spawnHitEffect(engine::Vec3 at) const {
    if (!HitEffectObject) return;
    at.z -= 1;
    engine::instantiate(world(), *HitEffectObject.ptr, at, entity().rotation());
}

void Projectile::destroySelf() { world().destroy(entity()); }

}  // namespace game
