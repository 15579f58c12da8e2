#pragma once
// The scene's music in a loop and its sound effects on request. At most one
// manager of a world is live: every caller goes through `Instance`. A manager
// kept across scene loads (KeepPlayingBgMusic) stays the one, and the managers
// the later scenes bring destroy themselves, so the music goes on unbroken.
//
//   SoundManager::PlaySoundOrLog(world(), Sound::HeroHit, "No Sound for hit was found");
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/core/event.h"
#include "engine/core/random.h"
#include "engine/data/field_values.h"
#include "sound/sound.h"

namespace game {

class SoundManager : public engine::Component {
public:
    // The live manager of `world`, or none (also once it was destroyed).
    static SoundManager* Instance(engine::World& world);

    // Plays through `Instance`; without a manager writes `failureMessage` as
    // an error line instead, so that a missing sound never stops the caller.
    static void PlaySoundOrLog(engine::World& world, Sound soundToPlay, std::string_view failureMessage);

    // One clip of the sound, once, over whatever is still sounding.
    void PlaySound(Sound soundToPlay);
    // Raised with each sound that PlaySound started (one with a clip).
    engine::Event<Sound> OnPlaySound;
    // One of the sound's listed clips, uniformly drawn (a clip listed twice is
    // twice as likely); null when it has no clip. A pointer into the list,
    // not a copy: a copy of its path would allocate at every sound played.
    const engine::AudioClipRef* GetAudioClip(Sound soundToPlay);
    void KeepPlayingBgMusic();
    // The pause menu's controls: music down to 0.1 and back.
    void PauseGame();
    void ResumeGame();
    void DefaultButton();
    // Reads the player's sound settings (SoundSettings) from the store and
    // sets both players' volumes from them, at once.
    void ApplySettings();

    // The music player; none when the manager has no music clip.
    engine::AudioSource* music() const { return bgAudioAudioSource.get(); }
    engine::AudioSource* effects() const { return soundAudioSource.get(); }

    void onCreate() override;

    static const engine::FieldTable<SoundManager> fields;

private:
    static constexpr float kPausedMusicVolume = 0.1f;

    float k_BgVolume = 0.5f;      // 0..1
    float k_SoundsVolume = 0.5f;  // 0..1
    std::vector<SoundAudioClip> soundAudioClips;
    bool musicTurnedDown_ = false;  // by the pause menu
    // The clip choices of the feedback sounds, seeded like the game's.
    engine::Random _pick;
    engine::EntityRef soundEntity;
    engine::Ref<engine::AudioSource> soundAudioSource;
    engine::Ref<engine::AudioSource> bgAudioAudioSource;
};

}  // namespace game
