/*
 * Enters the combat components in the engine's registry, each under a string equal to its class
 * name.
 */
#include "combat/register.h"

#include "combat/active_debuff_on_enter.h"
#include "combat/projectile.h"
#include "combat/projectile_explosion.h"
#include "combat/projectile_melee.h"
#include "combat/projectile_multi.h"
#include "combat/projectile_pool.h"
#include "combat/scanner.h"
#include "combat/scanner_in.h"
#include "combat/scanner_out.h"
#include "combat/skill.h"
#include "combat/tag_scanner.h"
#include "combat/target_finder.h"
#include "combat/targets_bank.h"
#include "engine/data/registry.h"

namespace game {

void registerCombatComponents(engine::Registry& registry) {
    registry.component<ScannerIn>("ScannerIn");
    registry.component<ScannerOut>("ScannerOut");
    registry.component<Scanner>("Scanner");
    // The base TagScanner has no entry: its constructor is protected and needs a tag, which these
    // two kinds supply.
    registry.component<EnemyScanner>("EnemyScanner");
    registry.component<HeroScanner>("HeroScanner");
    registry.component<TargetsBank>("TargetsBank");
    // The basic projectile is a component in its own right as well as the base of the four kinds
    // after it, so each kind needs its own entry.
    registry.component<Projectile>("Projectile");
    registry.component<ProjectileExplosion>("ProjectileExplosion");
    registry.component<ProjectileMelee>("ProjectileMelee");
    registry.component<ProjectileMulti>("ProjectileMulti");
    registry.component<ProjectilePool>("ProjectilePool");
    registry.component<Skill>("Skill");
    registry.component<TargetFinder>("TargetFinder");
    registry.component<ActiveDebuffOnEnter>("ActiveDebuffOnEnter");
}

}  // namespace game
