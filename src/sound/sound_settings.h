#pragma once
// The player's sound settings in the preference store: music and sound
// effects each muted or not and each with a volume, a share of the volume
// the scene's sound manager is authored with. A store without these keys
// (from before there were settings) reads as full volume, nothing muted.
namespace engine {
class PrefsStore;
}

namespace game {

struct SoundSettings {
    static constexpr const char* kMusicMutedKey = "musicMuted";
    static constexpr const char* kMusicVolumeKey = "musicVolume";
    static constexpr const char* kEffectsMutedKey = "effectsMuted";
    static constexpr const char* kEffectsVolumeKey = "effectsVolume";
    static constexpr float kVolumeStep = 0.1f;

    bool musicMuted = false;
    float musicVolume = 1;  // 0..1
    bool effectsMuted = false;
    float effectsVolume = 1;  // 0..1

    // Values out of range (a hand-edited store) are brought into it.
    static SoundSettings load(const engine::PrefsStore& store);
    void save(engine::PrefsStore& store) const;

    // What a player of authored volume `authored` plays at.
    float music(float authored) const { return musicMuted ? 0 : authored * musicVolume; }
    float effects(float authored) const { return effectsMuted ? 0 : authored * effectsVolume; }

    // One step up or down, kept within 0..1 and on the steps.
    static float stepped(float volume, int steps);
};

}  // namespace game
