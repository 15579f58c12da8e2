// Audio sources on the sound output of tests (SDL's dummy driver: no sound
// card needed), with the clip of assets/audio/beep.wav (0.25 s), and the
// loader on the game's own music.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/audio/audio_device.h"

#include "engine/audio/audio_source.h"
#include "engine/core/entity.h"
#include "engine/data/load_context.h"
#include "engine/core/log.h"
#include "engine/data/scene_manager.h"
#include "engine/core/world.h"
#include "support/test_world.h"

using namespace engine;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

// The clip is named by its path alone, so building the reference plays nothing.
AudioClipRef beep() {
    AudioClipRef clip;
    clip.path = "audio/beep.wav";
    return clip;
}

// Each test gets its own world, but the sound output behind it is one shared device. A test that
// depends on which voices are free therefore has to clear them itself, as MixedByHand does.
struct AudioFixture : ::testing::Test {
    // Each call makes a new entity, so two sources never share a component. The source comes back
    // stopped, and the caller decides when to play it.
    AudioSource& addSource(bool loop) {
        auto& s = world.createEntity("Sound").addComponent<AudioSource>();
        s.setClip(beep());
        s.setLoop(loop);
        return s;
    }
    TestWorld t;
    // Bound to the world that t owns, so t has to be declared first.
    World& world = *t.world;
};

}  // namespace

TEST_F(AudioFixture, AClipPlaysForItsLengthAndALoopUntilStopped) {
    AudioSource& once = addSource(false);
    AudioSource& music = addSource(true);
    once.play();
    music.play();
    // The clip lasts 0.25 s: after 0.2 s it still plays, and after 0.2 + 0.1 = 0.3 s it is over.
    t.runSeconds(0.2);
    EXPECT_TRUE(once.isPlaying());
    t.runSeconds(0.1);
    EXPECT_FALSE(once.isPlaying()) << "the clip is a quarter of a second long";
    t.runSeconds(1);
    EXPECT_TRUE(music.isPlaying());
    music.stop();
    EXPECT_FALSE(music.isPlaying());
}

TEST_F(AudioFixture, AOneShotPlaysOnTopOfTheClipAndDisablingStopsBoth) {
    AudioSource& music = addSource(true);
    music.play();
    music.playOneShot(beep(), 0.5f);
    music.playOneShot(beep());
    EXPECT_TRUE(music.isPlaying()) << "one-shots leave the clip playing";
    music.setEnabled(false);
    EXPECT_FALSE(music.isPlaying());
}

namespace {
// The loudest sample of the next 0.3 s of the output (longer than the beep,
// so a looped beep shows whatever part of it comes), mixed here rather than
// by the sound thread.
int loudestOfTheNextStretch(AudioDevice& device) {
    // 44100 frames * 2 channels * 3 / 10 = 26460 samples, which is 0.3 s of stereo. The division
    // comes last because 3 / 10 on its own would be 0 in integers.
    std::vector<int16_t> out(44100 * 2 * 3 / 10);
    device.mixer()->mix(out.data(), out.size());
    int loudest = 0;
    for (int16_t s : out) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    return loudest;
}

// Mixes by hand while it lives, on an output that starts silent.
struct MixedByHand {
    // The device is shared, so loops left by earlier tests could still hold voices. Halting them
    // makes the first stretch mixed contain only what the test itself starts.
    explicit MixedByHand(AudioDevice& d) : device(d) {
        device.mixByHand(true);
        device.mixer()->haltAll();
    }
    // Runs as well when a failed ASSERT returns early from the test, so later tests get the device
    // back in its normal mode.
    ~MixedByHand() { device.mixByHand(false); }
    AudioDevice& device;
};
}  // namespace

// Two sources of one clip, one of them stopping after its one-shot ended:
// each play is its own voice, so the other's loop plays on.
TEST_F(AudioFixture, ASourceStopsOnlyItsOwnPlaysEvenWhenAnotherPlaysTheSameClip) {
    AudioDevice& device = testing_support::audioDevice();
    ASSERT_TRUE(device.available());
    MixedByHand byHand(device);
    AudioSource& first = addSource(true);
    AudioSource& second = addSource(true);
    first.playOneShot(beep());
    // Mixing 0.3 s uses up the whole 0.25 s one-shot, which is why the next stretch must be
    // silent.
    ASSERT_GT(loudestOfTheNextStretch(device), 0);
    ASSERT_EQ(loudestOfTheNextStretch(device), 0) << "the one-shot has ended";
    // Started only after the one-shot has ended, so this loop may take the very place the one-shot
    // held. If first still acted on its old voice, the stop below would silence second.
    second.play();
    first.stop();
    EXPECT_GT(loudestOfTheNextStretch(device), 0) << "stopping the ended one-shot left the other's loop alone";
    // This time first has a live loop of its own to lose, and the output must still carry
    // second's.
    first.play();
    first.setEnabled(false);
    EXPECT_GT(loudestOfTheNextStretch(device), 0) << "disabling one source left the other's loop alone";
    EXPECT_TRUE(second.isPlaying());
    second.setEnabled(false);
    EXPECT_EQ(loudestOfTheNextStretch(device), 0);
}

TEST_F(AudioFixture, APlayThatFindsEveryVoiceTakenIsNotPlaying) {
    AudioDevice& device = testing_support::audioDevice();
    ASSERT_TRUE(device.available());
    MixedByHand byHand(device);  // the loops below hold every voice
    // Pointers are kept while more entities are added, so the test relies on components staying
    // where they were created.
    std::vector<AudioSource*> loops;
    // Loops do not end by themselves, so each one keeps its voice until it is stopped.
    for (size_t i = 0; i < Mixer::kMaxVoices; ++i) {
        loops.push_back(&addSource(true));
        loops.back()->play();
        ASSERT_TRUE(loops.back()->isPlaying()) << i;
    }
    AudioSource& late = addSource(true);
    late.play();
    EXPECT_FALSE(late.isPlaying()) << "no voice was free";
    loops[0]->stop();
    // Played again because the refused play left the source stopped.
    late.play();
    EXPECT_TRUE(late.isPlaying()) << "a voice came free";
}

// Worlds play through the sound output their parts were given (the
// application's, a test program's); one given none plays silently on.
TEST(AudioOutput, AWorldGivenNoSoundOutputKeepsItsSourcesBookkeeping) {
    TestWorld t;
    EXPECT_EQ(t.world->audio(), &testing_support::audioDevice());
    // The world takes its output from the registry, so this must come before silent is built. The
    // world inside t was built earlier and keeps the device.
    t.registry.setAudio(nullptr);
    World silent(t.registry, t.assets);
    ASSERT_EQ(silent.audio(), nullptr);
    auto& music = silent.createEntity("Music").addComponent<AudioSource>();
    music.setClip(beep());
    music.setLoop(true);
    music.play();
    music.playOneShot(beep());
    music.setVolume(0.5f);
    // No mixer voice exists to ask, so the answer has to come from the source's own record.
    EXPECT_TRUE(music.isPlaying());
    music.setEnabled(false);
    EXPECT_FALSE(music.isPlaying());
}

TEST_F(AudioFixture, VolumeStaysBetweenZeroAndOne) {
    AudioSource& music = addSource(true);
    music.play();
    music.setVolume(0.1f);
    EXPECT_FLOAT_EQ(music.volume, 0.1f);
    // Out-of-range values are clamped rather than refused: 3 is stored as 1, and -1 as 0.
    music.setVolume(3);
    EXPECT_FLOAT_EQ(music.volume, 1);
    music.setVolume(-1);
    EXPECT_FLOAT_EQ(music.volume, 0);
}

TEST(AudioFiles, AnUnreadableClipIsReportedOnceAndTheGameGoesOn) {
    TempDir dir;
    // The file exists but holds no audio, so it is the decoding that fails, not the lookup of the
    // path.
    dir.write("audio/noise.wav", "not a sound");
    TestWorld t(dir.path().string());
    auto& source = t.world->createEntity("Sound").addComponent<AudioSource>();
    source.clip.path = "audio/noise.wav";
    // Created after the world, so the count covers only what playing the clip logs.
    LogCapture log;
    source.play();
    // A second try at the same clip, which must not add a second error.
    source.playOneShot(source.clip);
    t.run(2);
    EXPECT_FALSE(source.isPlaying());
    // An ASSERT, since the next line reads the last log entry and needs one to exist.
    ASSERT_EQ(log.errorCount(), 1u);
    EXPECT_EQ(log.lines().back().text.rfind("Cannot load the audio clip", 0), 0u) << log.lines().back().text;
}

TEST(AudioFiles, AScenePlaysItsSourceOnStartAndAMissingClipIsALoadError) {
    TempDir dir;
    dir.write("layers.json", R"({"layers": ["Default"], "meets": {}})");
    // copy_file does not create missing parent directories.
    std::filesystem::create_directories(dir.path() / "audio");
    std::filesystem::copy_file(ST_ASSETS_DIR "/audio/beep.wav", dir.path() / "audio/beep.wav");
    auto good = dir.write("scenes/Good.json", R"({"entities": [{"name": "Music",
        "components": {"AudioSource": {"clip": "audio/beep.wav", "loop": true, "volume": 0.5, "playOnStart": true}}}]})");
    auto bad = dir.write("scenes/Bad.json", R"({"entities": [{"name": "Music",
        "components": {"AudioSource": {"clip": "audio/missing.ogg"}}}]})");
    TestWorld t(dir.path().string());
    t.world->scenes().loadNow(good.string());
    // Nothing here calls play: playOnStart has to act by the time one frame has run.
    t.run(1);
    EXPECT_TRUE(t.world->findByName("Music")->getComponent<AudioSource>()->isPlaying());
    try {
        t.world->scenes().loadNow(bad.string());
        // Reached only if the load did not throw.
        ADD_FAILURE() << "a missing clip loaded";
    } catch (const LoadError& e) {
        std::string what = e.what();
        // The message must lead an author to the mistake: the scene file, the path of the field
        // inside it, and the clip it names.
        EXPECT_NE(what.find("Bad.json"), std::string::npos) << what;
        EXPECT_NE(what.find("/entities/0/components/AudioSource/clip"), std::string::npos) << what;
        EXPECT_NE(what.find("audio/missing.ogg"), std::string::npos) << what;
    }
}

// The menus' music, Ogg Vorbis from tools/audio: 16 bars of 4 beats at 105
// beats a minute, 16 * 4 * 60 / 105 = 36.571 s (1 612 800 samples at 44.1 kHz).
TEST(AudioFiles, TheMenuMusicOggLoadsAtItsLengthAndLoopsWithoutASeam) {
    TestWorld t;
    AudioDevice& device = testing_support::audioDevice();
    ASSERT_TRUE(device.available()) << "the dummy driver counts as a device";
    Mix_Chunk* chunk = device.clip(t.world->assets().fullPath("audio/music/menu.ogg"));
    ASSERT_NE(chunk, nullptr);
    // 60.0 keeps the division in floating point; the tolerance of one frame is about 0.017 s.
    constexpr double kLength = 16 * 4 * 60.0 / 105, kFrame = 1.0 / 60;
    EXPECT_NEAR(device.lengthSeconds(chunk), kLength, kFrame);

    // The last sample runs into the first as smoothly as any two neighbours inside.
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_TRUE(Mix_QuerySpec(&frequency, &format, &channels));
    // The buffer is read as int16_t below, which is right only for this format.
    ASSERT_EQ(format, AUDIO_S16SYS);
    const auto* samples = reinterpret_cast<const int16_t*>(chunk->abuf);
    // alen counts bytes. Dividing by the sample size gives samples over all channels, and dividing
    // by the channels gives frames.
    const size_t count = chunk->alen / sizeof(int16_t), frames = count / static_cast<size_t>(channels);
    std::vector<int> steps;
    // Steps of the first channel only: multiplying by channels skips the other channel's samples
    // in between.
    for (size_t i = 1; i < frames; ++i) steps.push_back(std::abs(samples[i * channels] - samples[(i - 1) * channels]));
    // Finds the median step without sorting more than a million values. It reorders steps, which
    // only the median is read from afterwards.
    std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
    const int seam = std::abs(samples[0] - samples[(frames - 1) * channels]);
    EXPECT_LE(seam, steps[steps.size() / 2]) << "a click where the loop starts again";

    auto& once = t.world->createEntity("Once").addComponent<AudioSource>();
    auto& looped = t.world->createEntity("Looped").addComponent<AudioSource>();
    for (AudioSource* s : {&once, &looped}) s->clip.path = "audio/music/menu.ogg";
    looped.setLoop(true);
    once.play();
    looped.play();
    // Stops two frames short of the end; the three frames after that reach one frame past it.
    t.runSeconds(kLength - 2 * kFrame);
    EXPECT_TRUE(once.isPlaying());
    t.runSeconds(3 * kFrame);
    EXPECT_FALSE(once.isPlaying()) << "played once, it ends within a frame of its length";
    // By now two full lengths and a frame have gone by, so the loop has started again twice.
    t.runSeconds(kLength);
    EXPECT_TRUE(looped.isPlaying()) << "a loop plays on past its length";
}
