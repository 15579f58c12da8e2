#pragma once
// The battle's pause menu. Pause stops the game clock and shows the menu;
// Resume hides it and lets the clock run; BackToMenu lets the clock run and
// loads "HomeMenu"; QuitGame ends the application. The menu plays no sound
// itself: controls that want the pause sounds also call the sound manager.
#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/data/field_values.h"

namespace engine {
class World;
}

namespace game {

class PauseMenu : public engine::Component {
public:
    // True while a pause menu of `world` has paused the game. Shared by the
    // world's pause menus and kept across its scenes; a new world starts unpaused.
    static bool GameIsPaused(engine::World& world);
    // Lets the clock run again and clears the flag: what every way out of a
    // paused battle into another scene does first.
    static void EndPause(engine::World& world);

    engine::EntityRef pauseMenuUI;  // the menu panel, shown while paused

    void Pause();
    void Resume();
    void BackToMenu();
    void QuitGame();

    // The focus lost (a call, the app switcher) or the Back key: a running
    // battle pauses with its menu open and its music down.
    void onApplicationFocus(bool hasFocus) override;
    void onFrame() override;

    static const engine::FieldTable<PauseMenu> fields;

private:
    struct PauseFlag {
        bool paused = false;
    };
    void setGameIsPaused(bool paused);
    void showMenu(bool shown);
    void interrupt();

    bool audioPausedHere_ = false;  // Resume brings back what an interruption turned down
};

}  // namespace game
