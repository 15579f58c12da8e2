/*
 * Starts one routine when the component starts; it sleeps for the set span, then has the world
 * destroy the entity, so later field changes come too late.
 */
#include "effects/self_destroy_after.h"

#include "engine/core/entity.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"

namespace game {

const engine::FieldTable<SelfDestroyAfter> SelfDestroyAfter::fields{
    engine::field("destroyAfterThisDuration", &SelfDestroyAfter::destroyAfterThisDuration)};

void SelfDestroyAfter::onStart() { startRoutine(destroyLater()); }

engine::Routine SelfDestroyAfter::destroyLater() {
    co_await engine::WaitSeconds{destroyAfterThisDuration};
    world().destroy(entity());
}

}  // namespace game
