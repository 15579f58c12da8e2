/*
 * Polls the game clock each frame instead of running a timer, so an entity switched on after the
 * threshold goes off at its next frame hook.
 */
#include "effects/self_disable_after_delay.h"

#include "engine/core/entity.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"

namespace game {

const engine::FieldTable<SelfDisableAfterDelay> SelfDisableAfterDelay::fields{
    engine::field("disableAfter", &SelfDisableAfterDelay::disableAfter)};

void SelfDisableAfterDelay::onFrame() {
    if (world().clock().gameClock() > disableAfter) entity().setActive(false);
}

}  // namespace game
