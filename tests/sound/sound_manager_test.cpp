// The sound manager: clip choice, the one live instance across scene loads,
// and the music volume around a pause.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/data/scene_manager.h"
#include "sound/sound_manager.h"
#include "support/test_world.h"

using game::Sound;
using game::SoundManager;

namespace {

// The test framework builds a new fixture for each test, so each starts with a world of its own
// and no manager. load takes a file name inside the sound test data.
struct SoundManagerTest : ::testing::Test {
    testing_support::TestWorld t;
    void load(const char* scene) { t.world->scenes().loadNow(std::string(ST_TEST_DATA "/sound/") + scene); }
};

}  // namespace

TEST_F(SoundManagerTest, EachListedClipOfASoundIsChosenAboutEquallyOften) {
    load("MenuWithMusic.json");
    ASSERT_TRUE(SoundManager::Instance(*t.world));
    std::map<std::string, int> draws;
    for (int i = 0; i < 400; ++i) {
        const engine::AudioClipRef* clip = SoundManager::Instance(*t.world)->GetAudioClip(Sound::HeroHit);
        // Stops the test on a null clip before its path is read.
        ASSERT_TRUE(clip);
        ++draws[clip->path];
    }
    // Checked before the lookups below, because operator[] would add a missing path to the map and
    // hide that it was never drawn.
    EXPECT_EQ(draws.size(), 2u);
    // 400 draws over two clips give about 200 each with a standard deviation of 10, so 140 lies
    // six deviations below: a fair choice practically never fails, a lopsided one does.
    EXPECT_GT(draws["audio/hit_low.wav"], 140);
    EXPECT_GT(draws["audio/hit_high.wav"], 140);
}

// Win is asked for twice, by GetAudioClip and by PlaySound, yet one message is expected in all.
// HeroHit has clips and must add none.
TEST_F(SoundManagerTest, ASoundWithoutClipsLogsAndPlaysNothing) {
    load("MenuWithMusic.json");
    engine::LogCapture log;
    EXPECT_FALSE(SoundManager::Instance(*t.world)->GetAudioClip(Sound::Win));
    SoundManager::Instance(*t.world)->PlaySound(Sound::Win);
    SoundManager::Instance(*t.world)->PlaySound(Sound::HeroHit);
    EXPECT_EQ(log.count(engine::LogLevel::Message, "No audio clip selected"), 1u) << log.joined();
}

TEST_F(SoundManagerTest, TheMusicLoopsFromTheStartAtTheManagersVolumes) {
    load("MenuWithMusic.json");
    engine::AudioSource* music = SoundManager::Instance(*t.world)->music();
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->loop);
    EXPECT_EQ(music->clip.path, "audio/menu_loop.wav");
    // The 0.7 here and the 0.6 of the effects are the volumes of this scene's manager. The level
    // scene used further down has 0.5 for its music.
    EXPECT_FLOAT_EQ(music->volume, 0.7f);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(SoundManager::Instance(*t.world)->effects()->volume, 0.6f);
}

// The manager is added bare, without a scene file, so it has neither clips nor music. Pausing and
// resuming must therefore cope with a null player.
TEST_F(SoundManagerTest, AManagerWithoutMusicHasNoPlayerAndOnlyTriesTheClicks) {
    auto& silent = t.world->createEntity("SoundManager").addComponent<SoundManager>();
    // No frame has run since the component was added: the manager is the instance at once.
    EXPECT_EQ(SoundManager::Instance(*t.world), &silent);
    EXPECT_FALSE(silent.music());
    engine::LogCapture log;
    silent.PauseGame();
    silent.ResumeGame();
    EXPECT_EQ(log.count(engine::LogLevel::Message, "No audio clip selected"), 2u) << "only the two clicks are tried";
}

TEST_F(SoundManagerTest, PausingLowersTheMusicAndResumingRestoresTheManagersVolume) {
    load("MenuWithMusic.json");
    SoundManager& manager = *SoundManager::Instance(*t.world);
    engine::LogCapture log;
    manager.PauseGame();
    // The paused volume is a fixed level and no fraction of the manager's own: it is 0.1 here from
    // 0.7, and also 0.1 in the battles, whose music is at 0.4.
    EXPECT_FLOAT_EQ(manager.music()->volume, 0.1f);
    manager.ResumeGame();
    EXPECT_FLOAT_EQ(manager.music()->volume, 0.7f);
    EXPECT_EQ(log.count(engine::LogLevel::Message, "No audio clip selected"), 0u) << "both clicks have clips";
}

TEST_F(SoundManagerTest, AKeptManagerPlaysOnThroughALoadAndTheNewScenesManagerDestroysItself) {
    load("MenuWithMusic.json");
    SoundManager* kept = SoundManager::Instance(*t.world);
    engine::AudioSource* music = kept->music();
    // Must come before the load, as it is what lets this manager outlive its scene.
    kept->KeepPlayingBgMusic();
    load("LevelWithMusic.json");
    // One step runs before the managers are counted, so that the new scene's manager has had its
    // chance to go.
    t.run(1);
    EXPECT_EQ(SoundManager::Instance(*t.world), kept);
    EXPECT_EQ(kept->music(), music) << "the same player, never restarted";
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->volume, 0.7f) << "the kept manager's volume, not the level's";
    EXPECT_EQ(t.world->findComponents<SoundManager>().size(), 1u);
    EXPECT_TRUE(t.world->findByName("Field")) << "the rest of the new scene is there";
    ASSERT_TRUE(kept->effects());
    // Being below the manager's entity is what carries the effect player through the load.
    EXPECT_TRUE(kept->effects()->entity().isDescendantOf(kept->entity())) << "the effect player is kept with it";
}

TEST_F(SoundManagerTest, DestroyingTheKeptManagerBeforeALoadLetsTheNewScenesManagerTakeOver) {
    load("MenuWithMusic.json");
    SoundManager::Instance(*t.world)->KeepPlayingBgMusic();
    // The destroy and the load follow each other with no step between. The new manager must
    // already find the place free, or it would destroy itself as in the test above.
    t.world->destroy(*t.world->findByName("SoundManager"));
    t.world->scenes().loadFile(ST_TEST_DATA "/sound/LevelWithMusic.json");
    t.run(1);
    ASSERT_TRUE(SoundManager::Instance(*t.world));
    ASSERT_TRUE(SoundManager::Instance(*t.world)->music());
    EXPECT_EQ(SoundManager::Instance(*t.world)->music()->clip.path, "audio/music_loop.wav");
    EXPECT_FLOAT_EQ(SoundManager::Instance(*t.world)->music()->volume, 0.5f);
    EXPECT_EQ(t.world->findComponents<SoundManager>().size(), 1u);
}

// The instance was a static: a second world's manager found the first world's
// live and destroyed itself, so that world had no sound at all.
TEST_F(SoundManagerTest, ASecondWorldHasALiveManagerOfItsOwn) {
    load("MenuWithMusic.json");
    SoundManager* mine = SoundManager::Instance(*t.world);
    ASSERT_TRUE(mine);
    testing_support::TestWorld other;
    other.world->scenes().loadNow(ST_TEST_DATA "/sound/MenuWithMusic.json");
    SoundManager* theirs = SoundManager::Instance(*other.world);
    ASSERT_TRUE(theirs);
    EXPECT_NE(theirs, mine);
    EXPECT_TRUE(theirs->music()) << "it plays its own music";
    // Loading the second world must leave the first one's instance as it was.
    EXPECT_EQ(SoundManager::Instance(*t.world), mine);
}

TEST_F(SoundManagerTest, TheInstanceIsEmptyOnceTheLiveManagerIsGone) {
    load("MenuWithMusic.json");
    t.world->destroy(*t.world->findByName("SoundManager"));
    t.run(1);
    // The instance has to read as null and not as a stale pointer, since PlaySoundOrLog below is
    // called in just this state and must log the caller's text as an error.
    EXPECT_EQ(SoundManager::Instance(*t.world), nullptr);
    engine::LogCapture log;
    SoundManager::PlaySoundOrLog(*t.world, Sound::Win, "No win sound");
    EXPECT_EQ(log.count(engine::LogLevel::Error, "No win sound"), 1u);
}
