/*
 * Registers the sound manager, its controls and the settings panel under their class names, with
 * no start order stated.
 */
#include "sound/register.h"

#include "engine/data/registry.h"
#include "sound/sound_controls.h"
#include "sound/sound_manager.h"
#include "sound/sound_settings_panel.h"

namespace game {

void registerSoundComponents(engine::Registry& registry) {
    registry.component<SoundManager>("SoundManager");
    registry.component<SoundControls>("SoundControls");
    registry.component<SoundSettingsPanel>("SoundSettingsPanel");
}

}  // namespace game
