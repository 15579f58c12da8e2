/*
 * Passes the operations of authored controls on to the live sound manager. Each operation looks
 * the manager up through liveManager, calls the method of the same name on it and does nothing
 * more when there is none.
 */
#include "sound/sound_controls.h"

#include "engine/data/fields.h"
#include <string>

#include "engine/core/log.h"
#include "sound/sound_manager.h"

namespace game {

namespace {
// A control without a manager goes on silently, with a line in the log.
SoundManager* liveManager(engine::World& world, const char* operation) {
    // Looked up at every call and not stored, since the live manager can be another one after a
    // scene change.
    SoundManager* live = SoundManager::Instance(world);
    if (!live) engine::logError(std::string("No SoundManager for ") + operation);
    return live;
}
}  // namespace

const engine::FieldTable<SoundControls> SoundControls::fields{
    engine::operation("PauseGame", &SoundControls::PauseGame),
    engine::operation("ResumeGame", &SoundControls::ResumeGame),
    engine::operation("DefaultButton", &SoundControls::DefaultButton),
};

void SoundControls::PauseGame() {
    if (SoundManager* manager = liveManager(world(), "PauseGame")) manager->PauseGame();
}

void SoundControls::ResumeGame() {
    if (SoundManager* manager = liveManager(world(), "ResumeGame")) manager->ResumeGame();
}

void SoundControls::DefaultButton() {
    if (SoundManager* manager = liveManager(world(), "DefaultButton")) manager->DefaultButton();
}

}  // namespace game
