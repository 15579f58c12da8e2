/*
 * Spawns an object at a picked point, shifted by the offset and turned like this entity, each time
 * the cooldown has run out.
 */
#include "hazards/spawn_object_at_random.h"

#include "engine/data/fields.h"
#include "engine/core/entity.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "hazards/spawn_points.h"

namespace game {

const engine::FieldTable<SpawnObjectAtRandom> SpawnObjectAtRandom::fields{
    engine::field("objToSpawn", &SpawnObjectAtRandom::objToSpawn),
    engine::period("cooldown", &SpawnObjectAtRandom::cooldown),
    engine::field("offset", &SpawnObjectAtRandom::offset)};

void SpawnObjectAtRandom::onFrame() {
    double now = world().clock().gameClock();
    if (now - _cooldownStartTime <= cooldown) return;
    // The timer restarts before the point is picked, so a try without a point or template also
    // waits out a full cooldown.
    _cooldownStartTime = now;
    engine::Entity* point = pickSpawnPoint(*this, "ObjectSpawnPos");
    if (point && objToSpawn)
        engine::instantiate(world(), *objToSpawn.ptr, point->position() + offset, entity().rotation());
}

}  // namespace game
