#pragma once
// The sound output (SDL2_mixer), opened on first use, and the clips loaded
// from WAV or OGG files. SDL_mixer has one output a process, so one device at
// a time: the application owns it for its run and hands it to its worlds
// through their parts (WorldParts::setAudio); tests and benchmarks own one of
// their own. Every sound plays through the
// engine's own Mixer, hooked into SDL_mixer's output, whose limiter keeps
// stacked sounds from clipping. Without a sound device the game plays on
// silently: one message line says so, every call still works.
#include <map>
#include <memory>
#include <string>

#include "engine/audio/mixer.h"

typedef struct Mix_Chunk Mix_Chunk;

namespace engine {

class AudioDevice {
public:
    AudioDevice() = default;
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    // Lets go of the device and the clips; the next use opens it again.
    void close();

    // True when sound is heard (the dummy driver of headless runs counts).
    bool available();
    // Null without a device, or with one error line when the file cannot be read.
    Mix_Chunk* clip(const std::string& fullPath);
    double lengthSeconds(const Mix_Chunk* chunk) const;

    // A voice playing `chunk`, or -1.
    int play(Mix_Chunk* chunk, bool loop, float volume);
    // Both do nothing once the voice has ended.
    void setVolume(int voice, float volume);
    void halt(int voice);

    // The mixer of the open device, or none.
    Mixer* mixer() { return mixer_.get(); }
    // With true, the sound thread no longer pulls the output (it plays
    // silence) and whoever called it mixes the mixer itself: a headless run
    // that measures what its frames would have sounded like. False gives the
    // output back to the sound thread.
    void mixByHand(bool byHand);

private:
    enum class State { Closed, Open, Failed };
    State state_ = State::Closed;
    int frequency_ = 0, channels_ = 0, bytesPerSample_ = 2;
    std::map<std::string, Mix_Chunk*> clips_;
    std::unique_ptr<Mixer> mixer_;  // while open
};

}  // namespace engine
