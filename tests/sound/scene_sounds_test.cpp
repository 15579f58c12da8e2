// The sound of the scenes of the build list: each scene's manager names the
// generated clips for every sound something in it plays, the battles are
// heard to their end (rush time, win or lose, pause and resume), and the
// menus' music goes on from the home menu into the collection until a level
// starts its own.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/data/scene_manager.h"
#include "objectives/end_game.h"
#include "objectives/timer_countdown.h"
#include "progress/menu_screen.h"
#include "sound/sound_manager.h"

using game::Sound;
using game::SoundManager;
using testing_support::MenuScreen;

namespace {

// The text the tests count in the captured log. A sound asked for without a clip leaves this
// message, so a count of zero means each sound played had one.
constexpr const char* kNoClip = "No audio clip selected";

// How many clips each sound has in a scene.
using Clips = std::map<Sound, int>;

// Counts are distinct clip paths and are compared for equality, so a variant added to a scene must
// be counted here too.
const Clips kMenuSounds{{Sound::DefaultButtonClick, 1}, {Sound::UpgradeHero, 1}};
const Clips kBattleSounds{{Sound::HeroHit, 3},     {Sound::HeroDie, 3},     {Sound::SugarCollection, 3},
                          {Sound::RushTime, 1},    {Sound::Win, 1},         {Sound::Lose, 1},
                          {Sound::PauseClick, 1},  {Sound::ResumeClick, 1}, {Sound::SelectHero, 1},
                          {Sound::DefaultButtonClick, 1}, {Sound::SugarLost, 1},   {Sound::EnemyKilled, 1}};

// The sounds pointer borrows one of the two tables above. They live as long as the program, so
// copies of the struct stay valid.
struct SceneSound {
    std::string scene;
    const char* music;
    const Clips* sounds;
};

std::vector<SceneSound> sceneSounds() {
    std::vector<SceneSound> out{{"OpeningScene", "audio/music/menu.ogg", &kMenuSounds},
                                {"HomeMenu", "audio/music/menu.ogg", &kMenuSounds},
                                {"ChooseHeroes", "audio/music/menu.ogg", &kMenuSounds}};
    // Levels 1 to 5 share one battle track and 6 to 10 the tense one: level 5 expects battle.ogg,
    // level 6 battle_tense.ogg.
    for (int level = 1; level <= 10; ++level)
        out.push_back({fmt::format("Level{}", level),
                       level <= 5 ? "audio/music/battle.ogg" : "audio/music/battle_tense.ogg", &kBattleSounds});
    return out;
}

// Every clip the manager picks for the sound, over enough draws to meet each.
std::set<std::string> clipsOf(SoundManager& manager, Sound sound) {
    // The set folds repeated draws into one path each. With three equally likely clips, the chance
    // that 200 draws miss a given one is (2/3)^200, about 10^-35, so a short count means a missing
    // clip and not bad luck. A sound without clips returns an empty set.
    std::set<std::string> seen;
    for (int draw = 0; draw < 200; ++draw)
        if (auto clip = manager.GetAudioClip(sound)) seen.insert(clip->path);
    return seen;
}

// The deck goes into the store before the load, so the level finds it when it starts: player1 to
// player3 hold 0 to 2. The level is past its countdown when this returns.
void openBattle(MenuScreen& screen, const std::string& level) {
    for (int slot = 1; slot <= 3; ++slot) screen.t.prefs.setInt(fmt::format("player{}", slot), slot - 1);
    screen.world.scenes().loadNow(level);
    screen.t.runSeconds(3.5);  // the start countdown
}

}  // namespace

TEST(SceneSounds, EachScenesManagerNamesLoadableClipsForEverySoundItPlays) {
    for (const SceneSound& s : sceneSounds()) {
        SCOPED_TRACE(s.scene);
        // A fresh screen for each scene, so that no manager kept from an earlier scene can stand
        // in for this scene's own.
        MenuScreen screen;
        screen.open(s.scene);
        SoundManager* manager = SoundManager::Instance(screen.world);
        ASSERT_TRUE(manager);
        ASSERT_TRUE(manager->music());
        EXPECT_EQ(manager->music()->clip.path, s.music);
        EXPECT_TRUE(manager->music()->loop);
        EXPECT_TRUE(manager->music()->isPlaying());
        for (const auto& [sound, count] : *s.sounds) {
            SCOPED_TRACE(static_cast<int>(sound));
            std::set<std::string> clips = clipsOf(*manager, sound);
            EXPECT_EQ(static_cast<int>(clips.size()), count) << "the variants are listed under the one sound";
            // A path named in the scene is not enough: the device must also return a clip for the
            // full path.
            for (const std::string& clip : clips)
                EXPECT_TRUE(testing_support::audioDevice().clip(screen.world.assets().fullPath(clip))) << clip;
        }
    }
}

TEST(SceneSounds, EveryLevelIsHeardFromItsRushTimeToItsEndAndThroughAPause) {
    for (int level = 1; level <= 10; ++level) {
        std::string name = fmt::format("Level{}", level);
        SCOPED_TRACE(name);
        MenuScreen screen;
        openBattle(screen, name);
        // The capture starts after the load and the countdown, so the counts below cover only the
        // pause and the battle.
        engine::LogCapture log;
        SoundManager& manager = *SoundManager::Instance(screen.world);
        screen.tap("PauseMenu/PauseButton");
        EXPECT_FLOAT_EQ(manager.music()->volume, 0.1f) << "the music steps back under the pause menu";
        screen.tap("PauseMenu/Menu/ResumeButton");
        EXPECT_FLOAT_EQ(manager.music()->volume, 0.4f);

        // Cuts the battle short: 32 seconds are left and the loop runs up to 40 steps of one
        // second, which leaves 8 to spare for the outcome to be set.
        screen.world.findComponent<game::TimerCountdown>()->secondsLeft = 32;
        game::EndGame* end = game::EndGame::findIn(screen.world);
        for (int second = 0; second < 40 && end->outcome() == game::MatchOutcome::None; ++second)
            screen.t.runSeconds(1);
        // The loop also ends when its steps run out, so this tells a finished battle from one that
        // never ended.
        ASSERT_NE(end->outcome(), game::MatchOutcome::None);
        EXPECT_EQ(log.count(engine::LogLevel::Message, kNoClip), 0u)
            << "every sound asked for, the rush time and the end's included, has a clip:\n" << log.joined();
        EXPECT_EQ(log.errorCount(), 0u) << log.joined();
    }
}

TEST(SceneSounds, TheMenuMusicGoesOnIntoTheCollectionAndTheLevelStartsItsOwn) {
    MenuScreen screen;
    screen.open("HomeMenu");
    SoundManager* menus = SoundManager::Instance(screen.world);
    // Manager and player are held by address across the scene change, so the comparisons below
    // show that the same objects live on, not equal new ones.
    engine::AudioSource* music = menus->music();
    engine::LogCapture log;
    screen.tap("Menu/Level1");
    ASSERT_EQ(screen.activeScene(), "ChooseHeroes");
    EXPECT_EQ(SoundManager::Instance(screen.world), menus) << "the collection's own manager gave way to the kept one";
    EXPECT_EQ(menus->music(), music);
    EXPECT_TRUE(music->isPlaying());
    screen.tap("Screen/Card0/Portrait");  // the card's tap clicks through the kept manager
    screen.tap("Screen/GoButton");
    ASSERT_EQ(screen.activeScene(), "Level1");
    ASSERT_NE(SoundManager::Instance(screen.world), nullptr);
    // The track tells the level's manager from the menus' one. An address would not, since a new
    // object may be given the place of a destroyed one.
    EXPECT_EQ(SoundManager::Instance(screen.world)->music()->clip.path, "audio/music/battle.ogg");
    EXPECT_EQ(log.count(engine::LogLevel::Message, kNoClip), 0u) << log.joined();
    EXPECT_EQ(log.errorCount(), 0u) << "no control lost its way to the manager:\n" << log.joined();
}
