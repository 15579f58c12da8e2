#pragma once
// The sum of every sound that plays, into the device's 16-bit output, with a
// limiter on the sum. Stacked effects (a volley of hits over a death over the
// music) would add up past full scale and clip; the limiter lowers the whole
// sum just enough to keep its peaks under `kCeiling` and brings the gain back
// up over `kReleaseSeconds`, so a sound that fits is played as it is, sample
// for sample. The gain drops at the start of the block whose peak needs it
// (no look-ahead, no added latency) and never rises past what that block
// allows. Safe to call from the game's thread and the audio thread at once.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace engine {

class Mixer {
public:
    static constexpr float kCeiling = 0.891f;  // -1 dBFS
    static constexpr float kReleaseSeconds = 0.2f;  // from no gain back to full gain
    static constexpr size_t kMaxVoices = 32;

    // `channels` interleaved samples a frame, `rate` frames a second.
    Mixer(int channels, int rate);

    // A voice playing `samples` (interleaved, `count` samples, kept alive by
    // the caller until the voice ends or is halted) from the start; -1 when
    // kMaxVoices already sound. A voice number is never used again.
    int play(const int16_t* samples, size_t count, bool loop, float volume);
    bool playing(int voice) const;
    void setVolume(int voice, float volume);
    void halt(int voice);
    void haltAll();

    // Fills `out` (`count` interleaved samples) with the next stretch of the sum.
    void mix(int16_t* out, size_t count);
    // The limiter's gain now: 1 while nothing needed lowering.
    float gain() const;

    // What the mixer has done since it was made, for measuring the headroom.
    struct Counts {
        uint64_t samples = 0;            // mixed
        uint64_t plainAtFullScale = 0;   // where the sum alone reached full scale
        uint64_t outAtFullScale = 0;     // where the output did
    };
    Counts counts() const;

private:
    struct Voice {
        int id;
        const int16_t* samples;
        size_t count;
        size_t at = 0;
        bool loop;
        float volume;
    };
    void sumInto(std::vector<float>& sum);
    void limitInto(const std::vector<float>& sum, int16_t* out);

    const int channels_;
    const float releasePerFrame_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::vector<float> sum_;
    float gain_ = 1;
    Counts counts_;
};

}  // namespace engine
