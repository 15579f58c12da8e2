/*
 * Adds the playing voices together and writes the sum as 16-bit samples, scaled down where its
 * peaks are too high. Callers add, change or end voices by number; each `mix` call then sums one
 * block, drops the voices that ran out and limits the result. One mutex guards the voices, the
 * gain and the counts, and the gain carries over from block to block.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace engine {

namespace {
constexpr float kFullScale = std::numeric_limits<int16_t>::max();
// Voices are numbered across every mixer of the process: a source that still
// holds a voice of a closed device must not halt a voice of the next one.
std::atomic<int> nextVoice{0};
}  // namespace

Mixer::Mixer(int channels, int rate)
    : channels_(std::max(channels, 1)), releasePerFrame_(1.0f / (kReleaseSeconds * static_cast<float>(std::max(rate, 1)))) {}

int Mixer::play(const int16_t* samples, size_t count, bool loop, float volume) {
    std::lock_guard lock(mutex_);
    // Null or empty samples are refused too, and a refusal uses up no number.
    if (!samples || count == 0 || voices_.size() >= kMaxVoices) return -1;
    int id = nextVoice++;
    voices_.push_back({id, samples, count, 0, loop, std::clamp(volume, 0.0f, 1.0f)});
    return id;
}

bool Mixer::playing(int voice) const {
    std::lock_guard lock(mutex_);
    return std::any_of(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
}

void Mixer::setVolume(int voice, float volume) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.id == voice) v.volume = std::clamp(volume, 0.0f, 1.0f);
}

void Mixer::halt(int voice) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void Mixer::haltAll() {
    std::lock_guard lock(mutex_);
    voices_.clear();
}

float Mixer::gain() const {
    std::lock_guard lock(mutex_);
    return gain_;
}

Mixer::Counts Mixer::counts() const {
    std::lock_guard lock(mutex_);
    return counts_;
}

void Mixer::mix(int16_t* out, size_t count) {
    std::lock_guard lock(mutex_);
    sum_.assign(count, 0.0f);
    sumInto(sum_);
    limitInto(sum_, out);
}

// Runs under the lock `mix` holds; the mutex is not recursive, so it must not lock again.
void Mixer::sumInto(std::vector<float>& sum) {
    for (Voice& v : voices_) {
        for (size_t i = 0; i < sum.size() && v.at < v.count; ++i) {
            sum[i] += static_cast<float>(v.samples[v.at++]) * v.volume;
            // Wrapping at once keeps a looping voice below its count, so it fills the block and
            // the erase below spares it.
            if (v.loop && v.at == v.count) v.at = 0;
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return v.at >= v.count; });
}

void Mixer::limitInto(const std::vector<float>& sum, int16_t* out) {
    float peak = 0;
    for (float s : sum) {
        peak = std::max(peak, std::abs(s));
        counts_.plainAtFullScale += std::abs(s) >= kFullScale;
    }
    // Two voices at 30000 sum to 60000; the ceiling is about 29195, so the gain may be at most
    // 0.487.
    const float allowed = peak > kCeiling * kFullScale ? kCeiling * kFullScale / peak : 1.0f;
    gain_ = std::min(gain_, allowed);
    for (size_t i = 0; i < sum.size(); ++i) {
        // Rises once a frame, not once a sample, so the channels of a frame share one gain and
        // keep their balance.
        if (i % static_cast<size_t>(channels_) == 0) gain_ = std::min(allowed, gain_ + releasePerFrame_);
        float s = gain_ == 1.0f ? sum[i] : sum[i] * gain_;
        // Clamped before the cast, as a value outside 16 bits would not survive it.
        out[i] = static_cast<int16_t>(std::lround(std::clamp(s, -kFullScale - 1, kFullScale)));
        counts_.outAtFullScale += out[i] >= kFullScale || out[i] <= -kFullScale;
    }
    counts_.samples += sum.size();
}

}  // namespace engine
