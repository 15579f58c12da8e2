#include "progress/reset_game_status.h"

#include <algorithm>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/data/prefs_store.h"
#include "engine/data/scene_manager.h"
#include "engine/core/world.h"
#include "progress/pause_menu.h"
#include "progress/tutorial_bookmark.h"

namespace game {

const engine::FieldTable<ResetGameStatus> ResetGameStatus::fields{
    engine::field("gas", &ResetGameStatus::gas),
    engine::operation("ResetGameStatusData", &ResetGameStatus::ResetGameStatusData),
    engine::operation("ResetGameStatusDataOpenScene", &ResetGameStatus::ResetGameStatusDataOpenScene),
};

void ResetGameStatus::onStart() {
    // A settings panel placed from a template cannot name its scene's game status: it goes by the tag.
    if (!gas)
        if (engine::Entity* status = world().findWithTag("GameStatus")) gas = status->ref();
    gs = engine::refTo(engine::componentOf<GameStatus>(gas));
}

void ResetGameStatus::ResetGameStatusData(bool button) {
    reset(400);
    // The settings of the pause menu reset from a paused battle.
    PauseMenu::EndPause(world());
    world().scenes().load(button ? "OpeningScene" : "HomeMenu");
}

void ResetGameStatus::ResetGameStatusDataOpenScene() { reset(200); }

void ResetGameStatus::reset(int coins) {
    // The tutorial flags are not fields of the game status: they go to the store at once.
    if (engine::PrefsStore* store = world().prefs()) {
        store->setInt("FinishedMenuTutorial", 0);
        store->setInt("FinishedTutorial", 0);
    }
    TutorialBookmark::clear(world());
    GameStatus* status = gs.get();
    if (!status) {
        engine::logError("ResetGameStatus on " + entity().name() + ": no game status to reset");
        return;
    }
    status->currentXP = 3.0f;
    status->xpToNextLevel = 0;  // recomputed at the next load
    status->xpLevel = 3;
    status->coins = coins;
    status->lastScene = "HomeMenu";
    status->lastLevelCosen = 1;
    status->isToLevel = 0;
    status->deckPlayers = {0, 1, 2};
    // Position 10 of the level arrays, the enemy levels and the unlock
    // thresholds are not progress: they keep their values.
    std::fill_n(status->starsInLevels.begin(), 10, 0);
    std::fill_n(status->levelsPlayed.begin(), 10, 0);
    status->heroLevels = {1, 1, 1, 0, 0, 0};
    status->tutorialPlayed = 0;
    status->sweetsHintShown = 0;
}

}  // namespace game
