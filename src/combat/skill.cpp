/*
 * Fires a unit's shots and answers whether a target can be reached. The fire point is found at
 * creation and the numbers are copied from the hero data at the start hook; attack() then works
 * from those copies alone. A shot passes the cooldown gate, is spawned and launched by fire(), and
 * is announced through OnAttack last, when the projectile is already under way.
 */
#include "combat/skill.h"

#include <fmt/format.h>

#include "combat/projectile.h"
#include "combat/projectile_spawning.h"
#include "engine/data/fields.h"
#include "foundation/hero_data_manage.h"
#include "foundation/space_cal_tool.h"
#include "engine/data/assets.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace game {

const engine::FieldTable<Skill> Skill::fields{
    engine::field("_damage", &Skill::_damage),
    engine::field("_range", &Skill::_range),
    engine::field("_projSpeed", &Skill::_projSpeed),
    engine::period("_cooldown", &Skill::_cooldown),
    engine::field("projectile", &Skill::projectile),
    engine::field("_projectileOffsetValue", &Skill::_projectileOffsetValue),
};

void Skill::onCreate() {
    engine::Entity* firePoint = entity().childByName("Rotator/FirePoint");
    // With the unit as its own fire point, OnAttack reports a zero direction.
    _firePoint = firePoint ? firePoint->ref() : entityRef();
}

void Skill::onStart() {
    auto* heroData = entity().getComponentInParent<HeroDataManage>();
    if (!heroData || !heroData->GetData()) {
        engine::logError(fmt::format("Skill on '{}' has no hero data; it keeps its own numbers", entity().name()));
        return;
    }
    const HeroData& data = *heroData->GetData();
    _damage = data.getDamage();
    _range = data.getRange();
    _projSpeed = data.getProjSpeed();
    _cooldown = data.getCooldown();
    projectile = data.getProjectile();
    _projectileOffsetValue = data.getProjectileOffsetValue();
}

// With a cooldown of 2 and a shot at 10, 11.9 is still on cooldown and 12 is not. The start time
// begins at 0, so the first shot also waits until the game clock reaches the cooldown.
bool Skill::IsOnCooldown() const { return world().clock().gameClock() - _cooldownStartTime < _cooldown; }

void Skill::attack() {
    if (IsOnCooldown()) return;
    // Set before the checks below, so a failed attempt uses up the cooldown too and its error is
    // logged once per cooldown, not on every call.
    _cooldownStartTime = world().clock().gameClock();
    engine::Entity* firePoint = _firePoint.get();
    if (!firePoint || !projectile) {
        engine::logError(fmt::format("Skill on '{}' has no fire point or no projectile", entity().name()));
        return;
    }
    fire(*firePoint);
    engine::Vec2 toFirePoint = firePoint->position().xy() - entity().position().xy();
    OnAttack.raise(entityRef(), engine::Vec3(toFirePoint));
}

// The velocity follows the fire point, not the swung copy: the offset shifts
// where the shot starts, not where it flies.
void Skill::fire(engine::Entity& firePoint) {
    engine::Entity& shot = engine::instantiate(world(), *projectile.ptr, firePoint.position(), firePoint.rotation());
    // For a unit at (0, 0), a fire point at (1, 0) and an offset of 180, the shot starts at (-1,
    // 0).
    rotateAround(shot, entity().position().xy(), _projectileOffsetValue);
    setVelocity(shot, upOf(firePoint.rotation()) * _projSpeed);
    if (auto* p = shot.getComponent<Projectile>()) {
        // Projectile's enemy test fails without an attacker, so a shot left without one would hit
        // nobody.
        p->attacker = entityRef();
        p->shootDamege = _damage;
    } else {
        engine::logError(fmt::format("Projectile template of '{}' has no Projectile", entity().name()));
    }
}

bool Skill::isTargetAttackable(engine::EntityRef target) const {
    const engine::Entity* other = target.get();
    return other && SpaceCalTool::AreObjectsViewableAndWhithinRange(entity(), *other, _range);
}

bool Skill::isTargetInRange(engine::Vec3 position) const {
    // Squared on both sides, edge included: with a range of 5, an offset of (3, 4) gives 25 <= 25.
    // Obstacles play no part here, unlike in isTargetAttackable.
    return SpaceCalTool::DistancePow2(entity().position().xy(), position.xy()) <= _range * _range;
}

}  // namespace game
