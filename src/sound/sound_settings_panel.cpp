/*
 * Shows the player's sound settings as text and changes them from authored controls. Each
 * operation hands a small edit to `change`, which loads the settings from the store, applies the
 * edit, saves, redraws the texts and has the live sound manager read the store again. The panel
 * keeps no copy of the settings, so the store is what it and the manager share.
 */
#include "sound/sound_settings_panel.h"

#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/data/prefs_store.h"
#include "engine/ui/ui_text.h"
#include "sound/sound_manager.h"

namespace game {

const engine::FieldTable<SoundSettingsPanel> SoundSettingsPanel::fields{
    engine::field("musicText", &SoundSettingsPanel::musicText),
    engine::field("musicMuteText", &SoundSettingsPanel::musicMuteText),
    engine::field("effectsText", &SoundSettingsPanel::effectsText),
    engine::field("effectsMuteText", &SoundSettingsPanel::effectsMuteText),
    engine::operation("ToggleMusic", &SoundSettingsPanel::ToggleMusic),
    engine::operation("ToggleEffects", &SoundSettingsPanel::ToggleEffects),
    engine::operation("MusicLouder", &SoundSettingsPanel::MusicLouder),
    engine::operation("MusicSofter", &SoundSettingsPanel::MusicSofter),
    engine::operation("EffectsLouder", &SoundSettingsPanel::EffectsLouder),
    engine::operation("EffectsSofter", &SoundSettingsPanel::EffectsSofter),
};

namespace {

// Takes the phrase by value so that its text and arguments can be moved on; an entity without a
// UIText is skipped.
void setText(const engine::EntityRef& entity, engine::Phrase phrase) {
    if (auto* t = engine::componentOf<engine::UIText>(entity))
        t->setText(std::move(phrase.text), std::move(phrase.args));
}

// `what`: the key of the sound's name.
engine::Phrase line(const char* what, bool muted, float volume) {
    if (muted) return {"@settings.muted", {{"what", what}}};
    // Rounded, not cut off, because tenths are inexact in a float: a product just under 70 must
    // still show 70.
    return {"@settings.volume", {{"what", what}, {"percent", static_cast<int>(std::lround(volume * 100))}}};
}

// A volume control also unmutes: the player wants to hear the change.
void turn(bool& muted, float& volume, int steps) {
    muted = false;
    volume = SoundSettings::stepped(volume, steps);
}

}  // namespace

void SoundSettingsPanel::onEnable() {
    // Loaded at each showing, so the texts match the store even if it changed while the panel was
    // hidden.
    if (engine::PrefsStore* store = world().prefs()) show(SoundSettings::load(*store));
}

template <class Change>
void SoundSettingsPanel::change(Change&& apply) {
    engine::PrefsStore* store = world().prefs();
    // Without a store nothing is edited or shown, as there is nowhere to keep the change.
    if (!store) return;
    SoundSettings settings = SoundSettings::load(*store);
    apply(settings);
    // Must come before ApplySettings, which takes the volumes from the store and not from this
    // struct.
    settings.save(*store);
    show(settings);
    if (SoundManager* sound = SoundManager::Instance(world())) sound->ApplySettings();
}

void SoundSettingsPanel::ToggleMusic() {
    // Muting leaves the volume as it is, so unmuting brings the old level back.
    change([](SoundSettings& s) { s.musicMuted = !s.musicMuted; });
}
void SoundSettingsPanel::ToggleEffects() {
    change([](SoundSettings& s) { s.effectsMuted = !s.effectsMuted; });
}
void SoundSettingsPanel::MusicLouder() {
    change([](SoundSettings& s) { turn(s.musicMuted, s.musicVolume, 1); });
}
void SoundSettingsPanel::MusicSofter() {
    // From muted at 0.5 this gives unmuted at 0.4.
    change([](SoundSettings& s) { turn(s.musicMuted, s.musicVolume, -1); });
}
void SoundSettingsPanel::EffectsLouder() {
    change([](SoundSettings& s) { turn(s.effectsMuted, s.effectsVolume, 1); });
}
void SoundSettingsPanel::EffectsSofter() {
    change([](SoundSettings& s) { turn(s.effectsMuted, s.effectsVolume, -1); });
}

void SoundSettingsPanel::show(const SoundSettings& s) {
    setText(musicText, line("@settings.music", s.musicMuted, s.musicVolume));
    // The mute texts name what a press will do, the opposite of the current state.
    setText(musicMuteText, {s.musicMuted ? "@settings.unmute" : "@settings.mute", {}});
    setText(effectsText, line("@settings.effects", s.effectsMuted, s.effectsVolume));
    setText(effectsMuteText, {s.effectsMuted ? "@settings.unmute" : "@settings.mute", {}});
}

}  // namespace game
