/*
 * Waits frame by frame for the landing, then does everything in one pass: blast, two spawns,
 * destruction. The spawns read the positions of entities that are about to go, so they come before
 * the first destroy. Damage is left to the ProjectileExplosion beside it; this code only finds it
 * a collider to start from.
 */
#include "hazards/fallen_tomato_logic.h"

#include "engine/data/fields.h"
#include <fmt/format.h>

#include "combat/projectile.h"
#include "combat/projectile_explosion.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "hazards/touching.h"

namespace game {

const engine::FieldTable<FallenTomatoLogic> FallenTomatoLogic::fields{
    engine::field("objectThatTouchWouldDestory", &FallenTomatoLogic::objectThatTouchWouldDestory),
    engine::field("distanceToDestory", &FallenTomatoLogic::distanceToDestory),
    engine::field("explotionEffect", &FallenTomatoLogic::explotionEffect),
    engine::field("objectToSpawn", &FallenTomatoLogic::objectToSpawn)};

void FallenTomatoLogic::onFrame() {
    engine::Entity* landing = touchingWatched(entity(), objectThatTouchWouldDestory, distanceToDestory);
    if (!landing) return;
    explode();
    spawnAt(explotionEffect, entity().position());
    spawnAt(objectToSpawn, landing->position());
    world().destroy(*landing);
    if (engine::Entity* parent = entity().parent()) world().destroy(*parent);
    world().destroy(entity());
}

void FallenTomatoLogic::explode() {
    auto* explosion = entity().getComponent<ProjectileExplosion>();
    // A missing component skips only the blast; onFrame still spawns and destroys as usual.
    if (!explosion) {
        engine::logError(fmt::format("FallenTomatoLogic on '{}' has no ProjectileExplosion; it lands harmlessly",
                                     entity().name()));
        return;
    }
    auto* physics = world().system<engine::PhysicsSystem>();
    uint32_t hitAreas = world().assets().layers().mask({Projectile::kHitAreaLayer});
    std::vector<engine::Collider*> under =
        physics->overlapCircle(entity().position().xy(), explosion->getRadius(), hitAreas);
    // With no hit area in the radius the explosion isn't run, though its effect still appears,
    // since onFrame spawns that separately.
    if (!under.empty()) explosion->ManualActiveExplotion(*under.front());
}

void FallenTomatoLogic::spawnAt(const engine::TemplateRef& what, engine::Vec3 at) const {
    // An unset template spawns nothing, so either one may be left out.
    if (what) engine::instantiate(world(), *what.ptr, at, entity().rotation());
}

}  // namespace game
