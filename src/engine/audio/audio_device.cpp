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
// SDL_mixer calls it on its audio thread for each block of output, before its
// own channels, which the game leaves unused.
void mixInto(void* mixer, Uint8* stream, int bytes) {
    static_cast<Mixer*>(mixer)->mix(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / sizeof(int16_t));
}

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

// SDL's audio thread sleeps two blocks' time when its device closes, to let
// the sound drain: 46 ms of every exit at 1024 samples. The dummy driver
// (headless runs) has nothing to drain and nothing to underrun, so it gets a
// small block; a real card keeps the block that plays without gaps.
int blockSamples() {
    const char* driver = SDL_GetCurrentAudioDriver();
    return driver && SDL_strcmp(driver, "dummy") == 0 ? 128 : 1024;
}

bool openDevice() {
    QuietStderr quiet;
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, blockSamples()) == 0;
}
}  // namespace

AudioDevice::~AudioDevice() { close(); }

void AudioDevice::close() {
    if (state_ == State::Open) {
        Mix_HookMusic(nullptr, nullptr);  // returns once the audio thread is out of the mixer
        mixer_.reset();
        for (auto& [path, chunk] : clips_)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    clips_.clear();
    state_ = State::Closed;
}

bool AudioDevice::available() {
    if (state_ == State::Closed) {
        if (openDevice()) {
            Uint16 format = 0;
            Mix_QuerySpec(&frequency_, &format, &channels_);
            bytesPerSample_ = SDL_AUDIO_BITSIZE(format) / 8;
            mixer_ = std::make_unique<Mixer>(channels_, frequency_);
            Mix_HookMusic(mixInto, mixer_.get());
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

double AudioDevice::lengthSeconds(const Mix_Chunk* chunk) const {
    if (!chunk || state_ != State::Open || frequency_ <= 0) return 0;
    return static_cast<double>(chunk->alen) / (frequency_ * channels_ * bytesPerSample_);
}

void AudioDevice::mixByHand(bool byHand) {
    if (state_ != State::Open) return;
    if (byHand)
        Mix_HookMusic(nullptr, nullptr);
    else
        Mix_HookMusic(mixInto, mixer_.get());
}

int AudioDevice::play(Mix_Chunk* chunk, bool loop, float volume) {
    if (!chunk || state_ != State::Open) return -1;
    return mixer_->play(reinterpret_cast<const int16_t*>(chunk->abuf), chunk->alen / sizeof(int16_t), loop, volume);
}

void AudioDevice::setVolume(int voice, float volume) {
    if (state_ == State::Open) mixer_->setVolume(voice, volume);
}

void AudioDevice::halt(int voice) {
    if (state_ == State::Open) mixer_->halt(voice);
}

}  // namespace engine
