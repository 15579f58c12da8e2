/*
 * The destroy hook copies the entity's position and rotation into the new entity, after two early
 * outs: no template, or a world being unloaded.
 */
#include "hazards/spawn_on_destroy.h"

#include "engine/data/fields.h"
#include "engine/core/entity.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"

namespace game {

const engine::FieldTable<SpawnOnDestroy> SpawnOnDestroy::fields{
    engine::field("objectToSpawn", &SpawnOnDestroy::objectToSpawn)};

void SpawnOnDestroy::onDestroy() {
    if (!objectToSpawn || world().isUnloading()) return;
    engine::instantiate(world(), *objectToSpawn.ptr, entity().position(), entity().rotation());
}

}  // namespace game
