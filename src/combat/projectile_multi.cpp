/*
 * Emits shots from a routine that onStart launches. spawnAll calls spawn once per turn and waits
 * in between; spawn instantiates a template, swings it about the attacker, settles its rotation
 * and derives its velocity from that, in this order. onCreate must have filled the two lists that
 * spawn indexes by remainder.
 */
#include "combat/projectile_multi.h"

#include <fmt/format.h>

#include "combat/projectile_spawning.h"
#include "engine/data/assets.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"

namespace game {

const engine::FieldTable<ProjectileMulti> ProjectileMulti::fields(
    Projectile::commonFields(), {
                            engine::field("projToMult", &ProjectileMulti::projToMult),
                            engine::field("amount", &ProjectileMulti::amount),
                            engine::field("posOffsets", &ProjectileMulti::posOffsets),
                            engine::field("relativeDirections", &ProjectileMulti::relativeDirections),
                            engine::field("delayBetweenProjSpawn", &ProjectileMulti::delayBetweenProjSpawn),
                            engine::field("_projSpeed", &ProjectileMulti::_projSpeed),
                            engine::field("lockRotation", &ProjectileMulti::lockRotation),
                        });

void ProjectileMulti::onCreate() {
    // An empty list would make spawn divide by zero in its remainder; a single 0 means no swing.
    if (posOffsets.empty()) posOffsets.push_back(0);
    if (relativeDirections.empty()) relativeDirections.push_back({});
}

// The first projectile appears within the start hook.
void ProjectileMulti::onStart() { startRoutine(spawnAll(), "spawnAll"); }

engine::Routine ProjectileMulti::spawnAll() {
    if (amount > 0 && projToMult.empty())
        engine::logError(fmt::format("ProjectileMulti '{}' has nothing to spawn", entity().name()));
    for (int i = 0; i < amount && !projToMult.empty(); ++i) {
        spawn(i);
        // The wait also follows the last shot: amount 3 and a delay of 0.2 spawn at about 0, 0.2
        // and 0.4 seconds and finish at 0.6. The inherited life time keeps running down meanwhile.
        co_await engine::WaitSeconds(delayBetweenProjSpawn);
    }
    destroySelf();
}

void ProjectileMulti::spawn(int index) {
    // Each list wraps at its own length: with two templates and three offsets, index 4 takes
    // template 0 and offset 1.
    const engine::TemplateRef& templ = projToMult[index % projToMult.size()];
    if (!templ) {
        engine::logError(fmt::format("ProjectileMulti '{}' has an empty template at {}", entity().name(), index));
        // The turn is used up all the same, its delay included.
        return;
    }
    engine::Entity& shot = engine::instantiate(world(), *templ.ptr, entity().position(), entity().rotation());
    float offset = posOffsets[index % posOffsets.size()];
    engine::logMessage(fmt::format("AA: {}", offset));
    engine::Vec3 direction = relativeDirections[index % relativeDirections.size()];
    engine::logMessage(fmt::format("BB: ({}, {}, {})", direction.x, direction.y, direction.z));

    // The swing pivots on the attacker; without one, on this projectile.
    const engine::Entity* shooter = attacker.get();
    rotateAround(shot, (shooter ? shooter : &entity())->position().xy(), offset);
    // Has to follow the swing, which also turned the shot; the swung position is kept.
    if (lockRotation) shot.setRotation(entity().rotation());
    // Read after the lock, so locked shots head along this projectile's up vector. A direction of
    // (1, 0, 0) added to an up of (0, 1) gives about (0.71, 0.71) times the speed.
    engine::Vec3 heading = direction + engine::Vec3(upOf(shot.rotation()));
    setVelocity(shot, heading.normalized().xy() * _projSpeed);
    if (auto* projectile = shot.getComponent<Projectile>()) {
        projectile->attacker = attacker;
        projectile->shootDamege = shootDamege;
    }
}

}  // namespace game
