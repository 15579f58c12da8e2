/*
 * Leads the player through the menu by swapping one arrow for the next, then shows the buttons,
 * stores that the menu tutorial is done and changes scene. The three parts are published as
 * operations in the field table, so callers can reach them by name.
 */
#include "tutorials/tutorial_main_menu.h"

#include "engine/data/fields.h"
#include "engine/core/world.h"
#include "engine/data/prefs_store.h"
#include "engine/data/scene_manager.h"
#include "progress/menu_ui.h"

namespace game {

const engine::FieldTable<Tutorial_MainMenu> Tutorial_MainMenu::fields{
    engine::field("arrow1", &Tutorial_MainMenu::arrow1),
    engine::field("arrow2", &Tutorial_MainMenu::arrow2),
    engine::field("arrow3", &Tutorial_MainMenu::arrow3),
    engine::field("_GoButton", &Tutorial_MainMenu::_GoButton),
    engine::field("_BackMenu", &Tutorial_MainMenu::_BackMenu),
    engine::field("isFirstTime2", &Tutorial_MainMenu::isFirstTime2),
    engine::field("isFirstTime3", &Tutorial_MainMenu::isFirstTime3),
    engine::field("isFirstTime4", &Tutorial_MainMenu::isFirstTime4),
    engine::operation("ActivePart2", &Tutorial_MainMenu::ActivePart2),
    engine::operation("ActivePart3", &Tutorial_MainMenu::ActivePart3),
    engine::operation("ActivePart4", &Tutorial_MainMenu::ActivePart4)};

void Tutorial_MainMenu::onStart() {
    const engine::PrefsStore* store = world().prefs();
    // Without a store, or with no entry in it, the tutorial plays.
    if (store && store->getInt("FinishedMenuTutorial", 0) == 1) world().scenes().load("ChooseHeroes");
}

void Tutorial_MainMenu::ActivePart2() {
    // The flag is an authored field as well: a scene that sets it false switches this part off.
    if (!isFirstTime2) return;
    isFirstTime2 = false;
    menu_ui::setShown(arrow1, false);
    menu_ui::setShown(arrow2, true);
}

void Tutorial_MainMenu::ActivePart3() {
    // Each part checks its own flag only; the order of the parts is up to the callers.
    if (!isFirstTime3) return;
    isFirstTime3 = false;
    menu_ui::setShown(arrow2, false);
    menu_ui::setShown(arrow3, true);
}

void Tutorial_MainMenu::ActivePart4() {
    if (!isFirstTime4) return;
    isFirstTime4 = false;
    menu_ui::setShown(arrow3, false);
    menu_ui::setShown(_GoButton, true);
    menu_ui::setShown(_BackMenu, true);
    // Also read by Tutorial3, which then sends a player who has finished the battle to "HomeMenu".
    if (engine::PrefsStore* store = world().prefs()) store->setInt("FinishedMenuTutorial", 1);
    world().scenes().load("ChooseHeroes");
}

}  // namespace game
