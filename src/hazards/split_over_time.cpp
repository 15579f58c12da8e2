/*
 * Runs a timer on the game clock in onFrame; when it expires, a spawn point is picked, the minion
 * is instantiated there and handTargets passes it the heroes. The start hook has to set
 * lastSplitTime first, or a component started when the clock is already beyond the cooldown would
 * split in its first frame.
 */
#include "hazards/split_over_time.h"

#include "engine/data/fields.h"
#include <fmt/format.h>

#include "ai/ai1.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "hazards/spawn_points.h"

namespace game {

const engine::FieldTable<SplitOverTime> SplitOverTime::fields{
    engine::period("cooldown", &SplitOverTime::cooldown), engine::field("minions", &SplitOverTime::minions)};

void SplitOverTime::onStart() { lastSplitTime = world().clock().gameClock(); }

void SplitOverTime::onFrame() {
    double now = world().clock().gameClock();
    if (now - lastSplitTime <= cooldown) return;
    // Restarted before the point and template are checked, so a failed split waits a whole
    // cooldown instead of retrying, and logging, every frame. With cooldown 5, a split at 5.02
    // makes the next one due after 10.02.
    lastSplitTime = now;
    engine::Entity* point = pickSpawnPoint(*this, "RespawnEnemies");
    if (!point || !minions) return;
    handTargets(engine::instantiate(world(), *minions.ptr, point->position(), entity().rotation()));
}

void SplitOverTime::handTargets(engine::Entity& minion) const {
    AI1* attacker = minion.getComponent<AI1>();
    if (!attacker) {
        engine::logError(fmt::format("SplitOverTime on '{}': the minion '{}' has no AI1 to hand the heroes to",
                                     entity().name(), minion.name()));
        return;
    }
    // The heroes are looked up once, at the split; one that appears later is not added here.
    for (engine::Entity* hero : world().findAllWithTag("HeroUnit")) attacker->addTraget(hero->ref());
}

}  // namespace game
