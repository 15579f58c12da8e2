#include "progress/pause_menu.h"

#include "platform/entity.h"
#include "platform/log.h"
#include "platform/scene_manager.h"
#include "platform/world.h"

namespace game {

const engine::FieldTable<PauseMenu> PauseMenu::fields{
    engine::field("pauseMenuUI", &PauseMenu::pauseMenuUI),
    engine::operation("Pause", &PauseMenu::Pause),
    engine::operation("Resume", &PauseMenu::Resume),
    engine::operation("BackToMenu", &PauseMenu::BackToMenu),
    engine::operation("QuitGame", &PauseMenu::QuitGame),
};

void PauseMenu::Pause() {
    showMenu(true);
    world().clock().setTimeScale(0);
    GameIsPaused = true;
}

void PauseMenu::Resume() {
    showMenu(false);
    world().clock().setTimeScale(1);
    GameIsPaused = false;
}

void PauseMenu::BackToMenu() {
    world().clock().setTimeScale(1);
    // The flag means "paused now"; left set, it would claim the next scene paused.
    GameIsPaused = false;
    world().scenes().load("HomeMenu");
}

void PauseMenu::QuitGame() {
    engine::logMessage("Quit");
    world().requestQuit("Quit");
}

void PauseMenu::showMenu(bool shown) {
    if (engine::Entity* menu = pauseMenuUI.get()) menu->setActive(shown);
}

}  // namespace game
