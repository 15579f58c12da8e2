/*
 * Loads and saves the player's sound settings under four keys and computes volume steps; load
 * brings stray volumes into range, while save writes the fields as they stand.
 */
#include "sound/sound_settings.h"

#include <algorithm>
#include <cmath>

#include "engine/data/prefs_store.h"

namespace game {
namespace {

float volumeIn(const engine::PrefsStore& store, const char* key) {
    float v = store.getFloat(key, 1);
    // Clamping alone would let NaN through, so the finite check comes first; infinities too become
    // full volume.
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
}

}  // namespace

SoundSettings SoundSettings::load(const engine::PrefsStore& store) {
    SoundSettings s;
    s.musicMuted = store.getInt(kMusicMutedKey, 0) != 0;
    s.musicVolume = volumeIn(store, kMusicVolumeKey);
    s.effectsMuted = store.getInt(kEffectsMutedKey, 0) != 0;
    s.effectsVolume = volumeIn(store, kEffectsVolumeKey);
    return s;
}

void SoundSettings::save(engine::PrefsStore& store) const {
    store.setInt(kMusicMutedKey, musicMuted ? 1 : 0);
    store.setFloat(kMusicVolumeKey, musicVolume);
    store.setInt(kEffectsMutedKey, effectsMuted ? 1 : 0);
    store.setFloat(kEffectsVolumeKey, effectsVolume);
}

float SoundSettings::stepped(float volume, int steps) {
    // Whole tenths, so that ten steps down from full end at exactly 0.
    float tenths = std::round(volume / kVolumeStep) + static_cast<float>(steps);
    // From 0.8, one step down gives 8 - 1 = 7 tenths, so 0.7; from 1, a step up gives 11, cut to
    // 10.
    return std::clamp(tenths, 0.0f, 1.0f / kVolumeStep) * kVolumeStep;
}

}  // namespace game
