/*
 * Writes or clears one level's result in the scene's GameStatus and then loads the home menu. Both
 * operations reach the arrays through levelStatus, and when it returns null the record is skipped
 * but the menu still loads.
 */
#include "objectives/button_check.h"

#include <algorithm>
#include <string>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/data/scene_manager.h"
#include "engine/core/world.h"
#include "progress/game_status.h"

namespace game {

const engine::FieldTable<buttonCheck> buttonCheck::fields{
    engine::field("levelnum", &buttonCheck::levelnum),
    engine::field("gs", &buttonCheck::gs),
    engine::operation("FinishedStars", &buttonCheck::FinishedStars),
    engine::operation("backToMenu", &buttonCheck::backToMenu),
};

GameStatus* buttonCheck::levelStatus() const {
    GameStatus* status = engine::componentOf<GameStatus>(gs);
    if (!status) {
        engine::logError("buttonCheck on " + entity().name() + ": no game status");
        return nullptr;
    }
    // The position is checked against levelsPlayed alone, while callers also index starsInLevels
    // with it, so the two arrays must keep the same length.
    if (levelnum < 0 || levelnum >= static_cast<int>(status->levelsPlayed.size())) {
        engine::logError("buttonCheck on " + entity().name() + ": no level at position " + std::to_string(levelnum));
        return nullptr;
    }
    return status;
}

void buttonCheck::FinishedStars(int numOfStars) {
    if (GameStatus* status = levelStatus()) {
        // A stored 3 stays 3 when the level is finished again with 2.
        status->starsInLevels[levelnum] = std::max(status->starsInLevels[levelnum], numOfStars);
        status->levelsPlayed[levelnum] = 1;
    }
    // Passing true here would erase the result just written.
    backToMenu(false);
}

void buttonCheck::backToMenu(bool fromButton) {
    GameStatus* status = fromButton ? levelStatus() : nullptr;
    if (status) {
        status->starsInLevels[levelnum] = 0;
        status->levelsPlayed[levelnum] = 0;
    }
    world().scenes().load("HomeMenu");
}

}  // namespace game
