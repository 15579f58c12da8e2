#pragma once
// An audio source: a clip, a loop flag and a volume; `play` starts the clip
// (again from the start), `playOneShot` plays a clip once on top of whatever
// is playing. The bookkeeping (is it playing, until when) follows real time
// and works without a sound device; disabling the source stops its sounds.
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/field_values.h"

typedef struct Mix_Chunk Mix_Chunk;

namespace engine {

class AudioSource : public Component {
public:
    AudioClipRef clip;
    bool loop = false;
    float volume = 1;  // 0..1
    bool playOnStart = false;
    static const FieldTable<AudioSource> fields;

    void play();
    void stop();
    void playOneShot(const AudioClipRef& oneShot, float volumeScale = 1);
    bool isPlaying() const;
    void setVolume(float v);
    void setClip(AudioClipRef c) { clip = std::move(c); }
    void setLoop(bool l) { loop = l; }

    void onStart() override;
    void onDisable() override;

private:
    // One play: its voice of the mixer, whose numbers are never used twice,
    // so halting a voice that ended since cannot stop another source's sound.
    struct Playing {
        int voice = -1;
        double endsAt = 0;  // real time; infinity while looping
    };
    std::optional<Playing> start(const AudioClipRef& c, bool looping, float v);
    void halt(const Playing& p) const;

    std::optional<Playing> main_;
    std::vector<Playing> oneShots_;
};

}  // namespace engine
