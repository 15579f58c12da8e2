/*
 * Compares each score from the SugarManager's event with the one before it and plays the flash of
 * the side it moved towards. onDestroy ends the subscription that onStart made, if there was a
 * manager to subscribe to.
 */
#include "objectives/score_flash.h"

#include <fmt/format.h>

#include "effects/hud_flash.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "objectives/sugar_manager.h"

namespace game {

const engine::FieldTable<ScoreFlash> ScoreFlash::fields{engine::field("playerGained", &ScoreFlash::playerGained),
                                                        engine::field("enemyGained", &ScoreFlash::enemyGained)};

void ScoreFlash::onStart() {
    SugarManager* manager = SugarManager::inScene(world());
    if (!manager) {
        engine::logError(fmt::format("ScoreFlash on '{}': no SugarManager; the bar never flashes", entity().name()));
        return;
    }
    // Taken before any event arrives: in a level starting at 30, a fall to 25 would otherwise be
    // compared with 0 and flash for the player.
    lastScore_ = manager->windMill;
    manager->OnScoreChange.subscribe(this, &ScoreFlash::ScoreUpdate);
    sugarManager_ = engine::refTo(manager);
}

void ScoreFlash::onDestroy() {
    if (SugarManager* manager = sugarManager_.get()) manager->OnScoreChange.unsubscribe(this, &ScoreFlash::ScoreUpdate);
}

void ScoreFlash::ScoreUpdate(float newScore) {
    // An unchanged score would count as the enemy's gain, but SugarManager::score raises no event
    // for a change of 0.
    HudFlash* flash = (newScore > lastScore_ ? playerGained : enemyGained).get();
    lastScore_ = newScore;
    if (flash) flash->Play();
}

}  // namespace game
