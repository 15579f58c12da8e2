#include "engine/audio/audio_source.h"

#include <algorithm>
#include <limits>

#include "engine/data/assets.h"
#include "engine/audio/audio_device.h"
#include "engine/core/entity.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"

namespace engine {

const FieldTable<AudioSource> AudioSource::fields{
    field("clip", &AudioSource::clip),
    field("loop", &AudioSource::loop),
    field("volume", &AudioSource::volume),
    field("playOnStart", &AudioSource::playOnStart),
    operation("play", &AudioSource::play),
    operation("stop", &AudioSource::stop),
};

std::optional<AudioSource::Playing> AudioSource::start(const AudioClipRef& c, bool looping, float v) {
    AudioDevice* device = world().audio();
    Playing p;
    Mix_Chunk* chunk = device ? device->clip(world().assets().fullPath(c.path)) : nullptr;
    if (device) p.voice = device->play(chunk, looping, v);
    // On a device, a clip that got no voice (every voice sounds, or the file
    // could not be read) is not playing; without one the bookkeeping stands
    // in for the sound.
    if (p.voice < 0 && device && device->available()) return std::nullopt;
    double now = world().clock().realTime();
    double length = device ? device->lengthSeconds(chunk) : 0;
    p.endsAt = looping ? std::numeric_limits<double>::infinity() : now + length;
    return p;
}

void AudioSource::halt(const Playing& p) const {
    if (AudioDevice* device = world().audio()) device->halt(p.voice);
}

void AudioSource::play() {
    if (main_) halt(*main_);
    main_.reset();
    if (clip) main_ = start(clip, loop, volume);
}

void AudioSource::stop() {
    if (main_) halt(*main_);
    for (const Playing& p : oneShots_) halt(p);
    main_.reset();
    oneShots_.clear();
}

void AudioSource::playOneShot(const AudioClipRef& oneShot, float volumeScale) {
    if (!oneShot) return;
    double now = world().clock().realTime();
    std::erase_if(oneShots_, [now](const Playing& p) { return p.endsAt <= now; });
    if (std::optional<Playing> p = start(oneShot, false, volume * volumeScale)) oneShots_.push_back(*p);
}

bool AudioSource::isPlaying() const {
    if (!main_) return false;
    // A clip of no known length (no sound device) counts as playing in the frame it started.
    return world().clock().realTime() <= main_->endsAt;
}

void AudioSource::setVolume(float v) {
    volume = std::clamp(v, 0.0f, 1.0f);
    if (AudioDevice* device = world().audio(); device && main_) device->setVolume(main_->voice, volume);
}

void AudioSource::onStart() {
    if (playOnStart) play();
}

void AudioSource::onDisable() { stop(); }

}  // namespace engine
