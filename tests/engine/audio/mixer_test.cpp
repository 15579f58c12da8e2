// The engine's mixer on the game's own effects, decoded by the sound output
// of tests (SDL's dummy driver): stacked loud effects, which a plain sum
// takes past full scale, stay under the limiter's ceiling; a sound that fits
// comes out sample for sample; the gain comes back once the stack is over.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/mixer.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "support/test_world.h"

using engine::AudioDevice;
using engine::Mixer;

namespace {

constexpr int kChannels = 2, kRate = 44100;
constexpr size_t kBlock = 1024 * kChannels;  // the device's block
constexpr float kEffectsVolume = 0.7f;       // the battle managers' k_SoundsVolume

struct Samples {
    const int16_t* data;
    size_t count;
};

struct MixerTest : ::testing::Test {
    testing_support::TestWorld t;
    Mixer mixer{kChannels, kRate};

    void SetUp() override {
        ASSERT_TRUE(testing_support::audioDevice().available()) << "the dummy driver counts as a device";
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        ASSERT_TRUE(Mix_QuerySpec(&frequency, &format, &channels));
        ASSERT_EQ(frequency, kRate);
        ASSERT_EQ(channels, kChannels);
    }
    Samples effect(const std::string& name) {
        Mix_Chunk* chunk = testing_support::audioDevice().clip(t.world->assets().fullPath("audio/sfx/" + name + ".wav"));
        EXPECT_TRUE(chunk) << name;
        if (!chunk) return {nullptr, 0};
        return {reinterpret_cast<const int16_t*>(chunk->abuf), chunk->alen / sizeof(int16_t)};
    }
    void play(const Samples& s, float volume = kEffectsVolume) { ASSERT_GE(mixer.play(s.data, s.count, false, volume), 0); }
    // Mixes block by block, as the device asks, noting the lowest gain.
    std::vector<int16_t> mixSamples(size_t count) {
        std::vector<int16_t> out(count);
        lowestGain = 1;
        for (size_t at = 0; at < count; at += kBlock) {
            mixer.mix(out.data() + at, std::min(kBlock, count - at));
            lowestGain = std::min(lowestGain, mixer.gain());
        }
        return out;
    }
    float lowestGain = 1;
};

int peakOf(const std::vector<int16_t>& samples) {
    int peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// The effects' loudest peaks together: what two volleys of hits over two
// deaths and the battle's start sound give when they land at once.
const std::vector<std::string> kStack{"hero_hit_3", "hero_hit_1", "hero_hit_3", "hero_hit_1",
                                      "hero_die_3", "hero_die_3", "start_battle", "enemy_killed"};

}  // namespace

TEST_F(MixerTest, StackedLoudEffectsStayUnderTheCeilingWhereAPlainSumClips) {
    std::vector<Samples> stack;
    for (const std::string& name : kStack) stack.push_back(effect(name));
    size_t longest = 0;
    std::vector<float> plainSum;
    for (const Samples& s : stack) {
        longest = std::max(longest, s.count);
        plainSum.resize(longest, 0.0f);
        for (size_t i = 0; i < s.count; ++i) plainSum[i] += s.data[i] * kEffectsVolume;
    }
    size_t overFullScale = std::count_if(plainSum.begin(), plainSum.end(), [](float s) { return std::abs(s) >= 32767; });
    ASSERT_GT(overFullScale, 100u) << "the stack must be one that clips without the limiter";

    for (const Samples& s : stack) play(s);
    std::vector<int16_t> out = mixSamples(longest + kBlock);
    EXPECT_LE(peakOf(out), static_cast<int>(std::ceil(Mixer::kCeiling * 32767)));
    EXPECT_GT(peakOf(out), static_cast<int>(0.8f * 32767)) << "limited, not silenced";
    EXPECT_LT(lowestGain, 0.8f);
    EXPECT_EQ(mixer.gain(), 1.0f) << "back once the stack is over";
}

TEST_F(MixerTest, ASoundThatFitsComesOutSampleForSampleAndAgainOnceTheGainIsBack) {
    const Samples chime = effect("sugar_collection_1");
    auto expectUnchanged = [&](const char* when) {
        SCOPED_TRACE(when);
        play(chime);
        std::vector<int16_t> out = mixSamples(chime.count);
        size_t differing = 0;
        for (size_t i = 0; i < chime.count; ++i)
            differing += out[i] != static_cast<int16_t>(std::lround(chime.data[i] * kEffectsVolume));
        EXPECT_EQ(differing, 0u);
        EXPECT_EQ(mixer.gain(), 1.0f);
    };
    expectUnchanged("alone");

    for (const std::string& name : kStack) play(effect(name));
    mixSamples(effect("start_battle").count);
    ASSERT_LT(lowestGain, 1.0f) << "the stack was limited";
    mixSamples(static_cast<size_t>(Mixer::kReleaseSeconds * kRate) * kChannels + kBlock);
    expectUnchanged("after the release");
}

TEST_F(MixerTest, ALoopWrapsAHaltedVoiceStopsAndAFinishedOneIsGone) {
    const std::vector<int16_t> ramp{100, -100, 200, -200, 300, -300};
    int loop = mixer.play(ramp.data(), ramp.size(), true, 1);
    int once = mixer.play(ramp.data(), ramp.size(), false, 0.5f);
    std::vector<int16_t> out = mixSamples(12);
    EXPECT_EQ(out, (std::vector<int16_t>{150, -150, 300, -300, 450, -450, 100, -100, 200, -200, 300, -300}));
    EXPECT_TRUE(mixer.playing(loop));
    EXPECT_FALSE(mixer.playing(once));
    mixer.halt(loop);
    EXPECT_EQ(mixSamples(4), (std::vector<int16_t>{0, 0, 0, 0}));
}
