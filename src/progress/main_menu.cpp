/*
 * Keeps the home menu's board in step with the game status, at start and each time the status
 * raises GameStatusUpdate. A refresh is more than a display: it also sets tutorialPlayed and runs
 * the level-up check on the status before copying the values shown.
 */
#include "progress/main_menu.h"

#include "engine/data/fields.h"
#include <string>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "progress/game_status.h"
#include "progress/menu_ui.h"
#include "progress/tutorial_bookmark.h"

namespace game {

const engine::FieldTable<MainMenu> MainMenu::fields{
    engine::field("gsObject", &MainMenu::gsObject),
    engine::field("coinsText", &MainMenu::coinsText),
    engine::field("xpText", &MainMenu::xpText),
    engine::field("xpLevelText", &MainMenu::xpLevelText),
    engine::operation("UpdateBoard", &MainMenu::UpdateBoard),
    engine::operation("QuitGame", &MainMenu::QuitGame),
};

GameStatus* MainMenu::status() const {
    engine::Entity* holder = gsObject.get();
    return holder ? holder->getComponent<GameStatus>() : nullptr;
}

// Subscribed as well as called: right whichever of the two start hooks runs first.
void MainMenu::onStart() {
    // Reaching the home menu clears the tutorial bookmark, which the opening scene asks for a
    // battle to resume.
    TutorialBookmark::clear(world());
    if (GameStatus* s = status()) s->GameStatusUpdate.subscribe(this, &MainMenu::UpdateBoard);
    UpdateBoard(false);
}

void MainMenu::onDestroy() {
    // Pairs with the subscription in onStart, so that the status does not call a menu that is
    // gone.
    if (GameStatus* s = status()) s->GameStatusUpdate.unsubscribe(this, &MainMenu::UpdateBoard);
}

void MainMenu::UpdateBoard(bool) {
    GameStatus* s = status();
    if (!s) {
        engine::logError("MainMenu on " + entity().name() + ": no game status for the board");
        return;
    }
    s->tutorialPlayed = 1;
    // Comes before the copies below, so that a level gained here shows on the board in this same
    // refresh.
    s->LevelUpCheck();
    xpLevel = s->xpLevel;
    currXp = s->currentXP;
    xpToNextLevel = s->xpToNextLevel;
    menu_ui::setText(coinsText, std::to_string(s->coins));
    menu_ui::setText(xpText, "@number.fraction", {{"value", currXp}, {"total", xpToNextLevel}});
    menu_ui::setText(xpLevelText, std::to_string(xpLevel));
}

void MainMenu::QuitGame() {
    engine::logMessage("Quit");
    world().requestQuit("Quit");
}

}  // namespace game
