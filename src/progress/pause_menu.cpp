#include "progress/pause_menu.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/presentation/presentation.h"
#include "engine/data/scene_manager.h"
#include "engine/core/world.h"
#include "sound/sound_manager.h"

namespace game {

const engine::FieldTable<PauseMenu> PauseMenu::fields{
    engine::field("pauseMenuUI", &PauseMenu::pauseMenuUI),
    engine::operation("Pause", &PauseMenu::Pause),
    engine::operation("Resume", &PauseMenu::Resume),
    engine::operation("BackToMenu", &PauseMenu::BackToMenu),
    engine::operation("QuitGame", &PauseMenu::QuitGame),
};

bool PauseMenu::GameIsPaused(engine::World& world) { return world.instance<PauseFlag>().paused; }

void PauseMenu::setGameIsPaused(bool paused) { world().instance<PauseFlag>().paused = paused; }

void PauseMenu::EndPause(engine::World& world) {
    world.clock().setTimeScale(1);
    // The flag means "paused now"; left set, it would claim the next scene paused.
    world.instance<PauseFlag>().paused = false;
}

void PauseMenu::Pause() {
    showMenu(true);
    world().clock().setTimeScale(0);
    setGameIsPaused(true);
}

void PauseMenu::Resume() {
    SoundManager* sound = SoundManager::Instance(world());
    if (audioPausedHere_ && sound) sound->ResumeGame();
    audioPausedHere_ = false;
    showMenu(false);
    world().clock().setTimeScale(1);
    setGameIsPaused(false);
}

void PauseMenu::BackToMenu() {
    EndPause(world());
    world().scenes().load("HomeMenu");
}

void PauseMenu::QuitGame() {
    engine::logMessage("Quit");
    world().requestQuit("Quit");
}

void PauseMenu::onApplicationFocus(bool hasFocus) {
    if (!hasFocus) interrupt();
}

void PauseMenu::onFrame() {
    if (engine::Presentation::of(world()).input().backPressedThisFrame()) interrupt();
}

// Only while the battle runs: under the start countdown Resume would set the
// clock going before the countdown ends, and on the end panel it would
// unfreeze a decided battle. Both hold the clock at 0.
void PauseMenu::interrupt() {
    if (GameIsPaused(world()) || world().clock().timeScale() == 0) return;
    Pause();
    if (SoundManager* sound = SoundManager::Instance(world())) {
        sound->PauseGame();
        audioPausedHere_ = true;
    } else {
        engine::logError("No SoundManager to pause the music");
    }
}

void PauseMenu::showMenu(bool shown) {
    if (engine::Entity* menu = pauseMenuUI.get()) menu->setActive(shown);
}

}  // namespace game
