#include "sound/sound_controls.h"

#include <string>

#include "engine/core/log.h"
#include "sound/sound_manager.h"

namespace game {

namespace {
// A control without a manager goes on silently, with a line in the log.
SoundManager* liveManager(const char* operation) {
    if (!SoundManager::Instance) engine::logError(std::string("No SoundManager for ") + operation);
    return SoundManager::Instance;
}
}  // namespace

const engine::FieldTable<SoundControls> SoundControls::fields{
    engine::operation("PauseGame", &SoundControls::PauseGame),
    engine::operation("ResumeGame", &SoundControls::ResumeGame),
    engine::operation("DefaultButton", &SoundControls::DefaultButton),
};

void SoundControls::PauseGame() {
    if (SoundManager* manager = liveManager("PauseGame")) manager->PauseGame();
}

void SoundControls::ResumeGame() {
    if (SoundManager* manager = liveManager("ResumeGame")) manager->ResumeGame();
}

void SoundControls::DefaultButton() {
    if (SoundManager* manager = liveManager("DefaultButton")) manager->DefaultButton();
}

}  // namespace game
