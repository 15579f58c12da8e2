// What the ten levels sound like, mixed: each battle played by the good
// player (play/good_player.h) with the collection it owns there, every frame's
// sound mixed by the engine's mixer as the sound thread would have. Where the
// hits, deaths, kills, sugar and the music stack up, their plain sum reaches
// full scale; the limiter's output never does. The figures of docs/audio.md
// are the table this test prints.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdint>
#include <iostream>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/mixer.h"
#include "play/battle_play.h"
#include "play/collection_plan.h"
#include "support/battle_world.h"

using engine::AudioDevice;
using engine::Mixer;

namespace {

// One frame of 1/60 s at the device's 44100 Hz, two channels.
constexpr size_t kSamplesPerFrame = 44100 / 60 * 2;

Mixer::Counts minus(const Mixer::Counts& after, const Mixer::Counts& before) {
    return {after.samples - before.samples, after.plainAtFullScale - before.plainAtFullScale,
            after.outAtFullScale - before.outAtFullScale};
}

Mixer::Counts playAndMix(int level, const play::Collection& collection) {
    testing_support::BattleWorld t;
    play::own(t.prefs, collection);
    AudioDevice& device = testing_support::audioDevice();
    Mixer& mixer = *device.mixer();
    const Mixer::Counts before = mixer.counts();
    std::vector<int16_t> frame(kSamplesPerFrame);
    {
        play::Battle battle(*t.world, {.seed = 1, .player = play::Player::Good, .scene = fmt::format("Level{}", level)});
        while (!battle.over()) {
            battle.playFrame();
            mixer.mix(frame.data(), frame.size());
        }
        // The end panel's sound over the music, to its end.
        for (int after = 0; after < 150; ++after) mixer.mix(frame.data(), frame.size());
    }
    return minus(mixer.counts(), before);
}

}  // namespace

TEST(BattleMix, StackedSoundsOfTheTenLevelsNeverReachFullScale) {
    AudioDevice& device = testing_support::audioDevice();
    ASSERT_TRUE(device.available()) << "the dummy driver counts as a device";
    device.mixByHand(true);
    std::vector<play::Collection> collections;
    {
        testing_support::BattleWorld t;
        collections = play::planCollection(*t.world);
    }
    uint64_t plain = 0;
    std::cout << "| Level | Seconds mixed | Samples of the plain sum at full scale | Samples of the output at full scale |\n"
                 "|---|---:|---:|---:|\n";
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE(level);
        Mixer::Counts counts = playAndMix(level, collections[level - 1]);
        ASSERT_GT(counts.samples, 0u);
        EXPECT_EQ(counts.outAtFullScale, 0u);
        plain += counts.plainAtFullScale;
        std::cout << fmt::format("| Level{} | {:.1f} | {} | {} |\n", level, counts.samples / 88200.0,
                                 counts.plainAtFullScale, counts.outAtFullScale);
    }
    std::cout << std::flush;
    EXPECT_GT(plain, 0u) << "the battles stack their sounds past full scale, so the limiter is what keeps them under";
    device.mixByHand(false);
}
