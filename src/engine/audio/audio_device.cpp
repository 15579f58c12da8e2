/*
 * Plays sound clips through SDL_mixer on a device opened on first need: clip() goes through
 * available(), which opens it, while play() and the channel calls act only once it is open. clips_
 * owns the loaded chunks until close() frees them. Callers keep a channel number and its chunk
 * together, and owns() checks that pair before a channel is changed.
 */
#include "engine/audio/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

namespace {
constexpr int kChannels = 32;  // sounds at once: music, effects and their overlaps
// Maps 0..1 to the mixer's 0..128: 0.3 gives 38.4, rounded to 38. The clamp also matters below
// zero, because Mix_Volume takes a negative value as a query and sets nothing.
int mixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// Standard error is silenced while the device opens: on a machine without a
// sound card the sound system's own library writes a screenful of complaints
// there, which would bury the one line the game writes itself.
class QuietStderr {
public:
    QuietStderr() : saved_(dup(STDERR_FILENO)) {
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDERR_FILENO);
            close(null);
        }
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_;
};

bool openDevice() {
    // The guard lives until the result is computed, so standard error is back before available()
    // logs a failure.
    QuietStderr quiet;
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
}
}  // namespace

AudioDevice& AudioDevice::instance() {
    static AudioDevice device;
    return device;
}

AudioDevice::~AudioDevice() { close(); }

void AudioDevice::close() {
    if (state_ == State::Open) {
        Mix_HaltChannel(-1);
        for (auto& [path, chunk] : clips_)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    clips_.clear();
    // This replaces Failed as well, so close() is what allows another attempt after a failed open.
    state_ = State::Closed;
}

bool AudioDevice::available() {
    if (state_ == State::Closed) {
        if (openDevice()) {
            Uint16 format = 0;
            Mix_QuerySpec(&frequency_, &format, &channels_);
            bytesPerSample_ = SDL_AUDIO_BITSIZE(format) / 8;
            Mix_AllocateChannels(kChannels);
            state_ = State::Open;
        } else {
            logMessage(std::string("No sound device, the game plays without sound: ") + SDL_GetError());
            state_ = State::Failed;
        }
    }
    return state_ == State::Open;
}

Mix_Chunk* AudioDevice::clip(const std::string& fullPath) {
    if (!available()) return nullptr;
    if (auto it = clips_.find(fullPath); it != clips_.end()) return it->second;
    // The file is closed here: the mixer does not close it when it cannot read it.
    SDL_RWops* file = SDL_RWFromFile(fullPath.c_str(), "rb");
    Mix_Chunk* chunk = file ? Mix_LoadWAV_RW(file, 0) : nullptr;
    if (file) SDL_RWclose(file);
    if (!chunk) logError("Cannot load the audio clip " + fullPath + ": " + Mix_GetError());
    // A failed load is stored as null too, so its error is logged once and the file is not tried
    // again until close() empties the map.
    return clips_[fullPath] = chunk;
}

double AudioDevice::lengthSeconds(const Mix_Chunk* chunk) {
    AudioDevice& d = instance();
    if (!chunk || d.state_ != State::Open || d.frequency_ <= 0) return 0;
    // alen counts bytes in the device's format: at 44100 Hz, 2 channels and 2 bytes a sample,
    // 176400 bytes last one second.
    return static_cast<double>(chunk->alen) / (d.frequency_ * d.channels_ * d.bytesPerSample_);
}

int AudioDevice::play(Mix_Chunk* chunk, bool loop, float volume) {
    if (!chunk || state_ != State::Open) return -1;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel >= 0) Mix_Volume(channel, mixerVolume(volume));
    return channel;
}

bool AudioDevice::owns(int channel, const Mix_Chunk* chunk) const {
    // Channel numbers are reused, hence the chunk comparison; Mix_GetChunk still returns the last
    // chunk after it ends, hence Mix_Playing. The mixer reads -1 as all channels, so it must not
    // get through.
    return state_ == State::Open && channel >= 0 && chunk && Mix_Playing(channel) && Mix_GetChunk(channel) == chunk;
}

void AudioDevice::setVolume(int channel, const Mix_Chunk* chunk, float volume) {
    if (owns(channel, chunk)) Mix_Volume(channel, mixerVolume(volume));
}

void AudioDevice::halt(int channel, const Mix_Chunk* chunk) {
    if (owns(channel, chunk)) Mix_HaltChannel(channel);
}

}  // namespace engine
