/*
 * Keeps one live sound manager per world, with a looping music player and a player for one-shot
 * effects. The create hook claims the world's shared reference, builds both players and sets their
 * volumes. From then on a request picks a clip, plays it and raises OnPlaySound. Volumes are set
 * in ApplySettings alone, from the stored settings, the authored volumes and the pause state.
 */
#include "sound/sound_manager.h"

#include <algorithm>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/data/prefs_store.h"
#include "sound/sound_settings.h"

namespace game {

const engine::FieldTable<SoundManager> SoundManager::fields{
    engine::field("k_BgVolume", &SoundManager::k_BgVolume),
    engine::field("k_SoundsVolume", &SoundManager::k_SoundsVolume),
    engine::field("soundAudioClips", &SoundManager::soundAudioClips),
    engine::operation("KeepPlayingBgMusic", &SoundManager::KeepPlayingBgMusic),
    engine::operation("PauseGame", &SoundManager::PauseGame),
    engine::operation("ResumeGame", &SoundManager::ResumeGame),
    engine::operation("DefaultButton", &SoundManager::DefaultButton),
};

SoundManager* SoundManager::Instance(engine::World& world) { return world.instance<engine::Ref<SoundManager>>().get(); }

void SoundManager::PlaySoundOrLog(engine::World& world, Sound soundToPlay, std::string_view failureMessage) {
    if (SoundManager* live = Instance(world))
        live->PlaySound(soundToPlay);
    else
        engine::logError(failureMessage);
}

void SoundManager::onCreate() {
    // The first live manager wins: a scene brought in under a kept one loses its own.
    engine::Ref<SoundManager>& live = world().instance<engine::Ref<SoundManager>>();
    // A rejected manager returns before it makes any player, so no second music starts. The
    // reference is empty again once the live manager is gone, and the next one created takes over.
    if (live && live.get() != this) {
        world().destroy(entity());
        return;
    }
    live = engine::refTo(this);
    _pick.reseed(world().random().seed());
    if (!soundEntity) {
        // A child, so that it lives, and is kept across loads, with the manager.
        engine::Entity& effects = world().createEntity("SoundEffects", &entity());
        auto& source = effects.addComponent<engine::AudioSource>();
        soundEntity = effects.ref();
        soundAudioSource = engine::refTo(&source);
    }
    if (const engine::AudioClipRef* clip = GetAudioClip(Sound::BgMusic)) {
        auto& music = entity().addComponent<engine::AudioSource>();
        music.setLoop(true);
        music.setClip(*clip);
        music.play();
        bgAudioAudioSource = engine::refTo(&music);
    }
    // Comes last because ApplySettings skips a player that does not exist yet.
    ApplySettings();
}

void SoundManager::ApplySettings() {
    SoundSettings settings = world().prefs() ? SoundSettings::load(*world().prefs()) : SoundSettings{};
    if (engine::AudioSource* player = effects()) player->setVolume(settings.effects(k_SoundsVolume));
    // The paused volume replaces the authored one, and the player's share applies to either: at a
    // share of 0.5, authored 0.5 plays at 0.25 and paused music at 0.05.
    if (engine::AudioSource* player = music())
        player->setVolume(settings.music(musicTurnedDown_ ? kPausedMusicVolume : k_BgVolume));
}

const engine::AudioClipRef* SoundManager::GetAudioClip(Sound soundToPlay) {
    auto matches = [soundToPlay](const SoundAudioClip& pair) { return pair.sound == soundToPlay; };
    auto count = static_cast<int>(std::count_if(soundAudioClips.begin(), soundAudioClips.end(), matches));
    if (count == 0) return nullptr;
    engine::Random& random = drawsFromTheGamesGenerator(soundToPlay) ? world().random() : _pick;
    // The draw counts matching pairs only. With HeroHit, Win, HeroHit in the list, count is 2; a
    // pick of 1 passes the first HeroHit, leaves Win uncounted and returns the third pair. An
    // extra call here for a sound on the game's generator shifts that generator's later draws.
    int pick = random.range(0, count);
    for (const SoundAudioClip& pair : soundAudioClips)
        if (matches(pair) && pick-- == 0) return &pair.audioClip;
    return nullptr;
}

void SoundManager::PlaySound(Sound soundToPlay) {
    const engine::AudioClipRef* clip = GetAudioClip(soundToPlay);
    if (!clip) {
        engine::logMessage("No audio clip selected");
        return;
    }
    // The event below is raised even without an effects player; only a missing clip suppresses it.
    if (engine::AudioSource* player = soundAudioSource.get()) player->playOneShot(*clip);
    OnPlaySound.raise(soundToPlay);
}

void SoundManager::KeepPlayingBgMusic() { world().keepOnLoad(entity()); }

void SoundManager::PauseGame() {
    // Set before ApplySettings, which reads it. As a lasting flag it also keeps the music low when
    // the settings change during a pause.
    musicTurnedDown_ = true;
    ApplySettings();
    PlaySound(Sound::PauseClick);
}

void SoundManager::ResumeGame() {
    PlaySound(Sound::ResumeClick);
    musicTurnedDown_ = false;
    ApplySettings();
}

void SoundManager::DefaultButton() { PlaySound(Sound::DefaultButtonClick); }

}  // namespace game
