#pragma once
// The sound output (SDL2_mixer), opened once per process on first use, and
// the clips loaded from WAV or OGG files. Without a sound device the game
// plays on silently: one message line says so, every call still works.
#include <map>
#include <string>

typedef struct Mix_Chunk Mix_Chunk;

namespace engine {

class AudioDevice {
public:
    static AudioDevice& instance();
    ~AudioDevice();
    // Lets go of the device and the clips; the next use opens it again.
    void close();

    // True when sound is heard (the dummy driver of headless runs counts).
    bool available();
    // Null without a device, or with one error line when the file cannot be read.
    Mix_Chunk* clip(const std::string& fullPath);
    static double lengthSeconds(const Mix_Chunk* chunk);

    // A channel playing `chunk`, or -1.
    int play(Mix_Chunk* chunk, bool loop, float volume);
    // Both do nothing when the channel has moved on to another sound.
    void setVolume(int channel, const Mix_Chunk* chunk, float volume);
    void halt(int channel, const Mix_Chunk* chunk);

private:
    AudioDevice() = default;
    bool owns(int channel, const Mix_Chunk* chunk) const;

    enum class State { Closed, Open, Failed };
    State state_ = State::Closed;
    int frequency_ = 0, channels_ = 0, bytesPerSample_ = 2;
    std::map<std::string, Mix_Chunk*> clips_;
};

}  // namespace engine
