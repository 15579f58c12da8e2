#pragma once
// The settings' sound controls: music and sound effects each muted or not
// and each a volume in tenths. Every change goes to the store at once and
// to the live sound manager, which plays on at the new volumes.
//
//   "onClick": [{"entity": "Settings", "component": "SoundSettingsPanel", "operation": "MusicLouder"}]
#include <string>

#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/data/field_values.h"
#include "sound/sound_settings.h"

namespace game {

class SoundSettingsPanel : public engine::Component {
public:
    // UITexts: "Music 80%" and the mute control's "Mute" or "Unmute", alike for the effects.
    engine::EntityRef musicText;
    engine::EntityRef musicMuteText;
    engine::EntityRef effectsText;
    engine::EntityRef effectsMuteText;

    void ToggleMusic();
    void ToggleEffects();
    void MusicLouder();
    void MusicSofter();
    void EffectsLouder();
    void EffectsSofter();

    // The panel shows the stored settings each time it opens.
    void onEnable() override;

    static const engine::FieldTable<SoundSettingsPanel> fields;

private:
    template <class Change>
    void change(Change&& apply);
    void show(const SoundSettings& settings);
};

}  // namespace game
