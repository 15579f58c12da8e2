// The settings panel of the home menu and of the pause menu, tapped as a
// player taps it: music and effects muted and turned up and down, heard at
// once from the live sound manager and kept in the store (across runs of the
// executable too); the tutorials replayed with the progress kept, from the
// home menu and from a paused battle.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/data/prefs_store.h"
#include "progress/menu_screen.h"
#include "progress/pause_menu.h"
#include "sound/sound_manager.h"
#include "support/run_command.h"
#include "support/test_world.h"

namespace {

namespace fs = std::filesystem;
using game::SoundManager;
using testing_support::MenuScreen;

// Both menu managers are authored at these volumes.
constexpr float kAuthoredMusic = 0.4f, kAuthoredEffects = 0.7f, kPausedMusic = 0.1f;

void tutorialsDone(MenuScreen& screen) {
    for (const char* key : {"tutorialPlayed", "FinishedTutorial", "FinishedMenuTutorial"}) screen.t.prefs.setInt(key, 1);
}

// Reads the volume of the live source, which is the authored volume times the player's setting,
// and 0 while muted.
float musicVolume(MenuScreen& screen) { return SoundManager::Instance(screen.world)->music()->volume; }
float effectsVolume(MenuScreen& screen) { return SoundManager::Instance(screen.world)->effects()->volume; }

// Opens Level1's pause menu after the start countdown, and its settings.
void openPausedSettings(MenuScreen& screen) {
    screen.t.prefs.setInt("player1", 0), screen.t.prefs.setInt("player2", 1), screen.t.prefs.setInt("player3", 2);
    screen.open("Level1");
    // Waits out the start countdown, whose overlay would take the tap meant for the pause button.
    screen.t.runSeconds(3.5);
    screen.tap("PauseMenu/PauseButton");
    screen.tap("PauseMenu/Menu/SettingsButton");
    // A failed ASSERT leaves only this helper. The calling test goes on, so its own checks would
    // fail after this one.
    ASSERT_TRUE(screen.shown("PauseMenu/Settings"));
}

}  // namespace

TEST(Settings, TheSoundControlsChangeWhatTheManagerPlaysAtOnceAndTheStore) {
    MenuScreen screen;
    tutorialsDone(screen);
    screen.open("HomeMenu");
    EXPECT_FLOAT_EQ(musicVolume(screen), kAuthoredMusic);
    screen.tap("Menu/SettingsButton");
    EXPECT_EQ(screen.text("Settings/MusicText"), "Music 100%");
    // Each tap takes off ten points, so three lead from 100% to 70%, and the source plays at 0.4 *
    // 0.7 = 0.28.
    for (int i = 0; i < 3; ++i) screen.tap("Settings/MusicSofter");
    EXPECT_EQ(screen.text("Settings/MusicText"), "Music 70%");
    EXPECT_FLOAT_EQ(musicVolume(screen), kAuthoredMusic * 0.7f);
    EXPECT_FLOAT_EQ(screen.t.prefs.getFloat("musicVolume"), 0.7f);
    screen.tap("Settings/EffectsMute");
    EXPECT_EQ(screen.text("Settings/EffectsText"), "Effects: muted");
    EXPECT_EQ(screen.text("Settings/EffectsMute/Label"), "Unmute");
    EXPECT_EQ(effectsVolume(screen), 0.0f);
    EXPECT_FLOAT_EQ(musicVolume(screen), kAuthoredMusic * 0.7f) << "the music is set apart from the effects";
    // Muting left the effects level at 100%, so this one tap has to lift the mute and also stop at
    // the upper limit.
    screen.tap("Settings/EffectsLouder");
    EXPECT_EQ(screen.text("Settings/EffectsText"), "Effects 100%") << "turning up unmutes, and full stays full";
    EXPECT_FLOAT_EQ(effectsVolume(screen), kAuthoredEffects);
    // Seven taps lead from 70% to 0%; the other five check that the volume goes no lower.
    for (int i = 0; i < 12; ++i) screen.tap("Settings/MusicSofter");
    EXPECT_EQ(screen.text("Settings/MusicText"), "Music 0%");
    // Compares exactly, so repeated steps must not leave a tiny rest above or below zero.
    EXPECT_EQ(screen.t.prefs.getFloat("musicVolume"), 0.0f);
}

TEST(Settings, ThePauseMenusSettingsMuteTheTurnedDownMusicAndResumeKeepsTheSetting) {
    MenuScreen screen;
    tutorialsDone(screen);
    openPausedSettings(screen);
    EXPECT_FLOAT_EQ(musicVolume(screen), kPausedMusic);
    screen.tap("PauseMenu/Settings/MusicSofter");
    // The setting scales the turned down volume of the pause, 0.1 * 0.9 = 0.09, and not the
    // authored 0.4.
    EXPECT_FLOAT_EQ(musicVolume(screen), kPausedMusic * 0.9f);
    screen.tap("PauseMenu/Settings/MusicMute");
    EXPECT_EQ(musicVolume(screen), 0.0f);
    screen.tap("PauseMenu/Settings/CloseButton");
    EXPECT_TRUE(screen.shown("PauseMenu/Menu")) << "closing the settings goes back to the pause menu";
    screen.tap("PauseMenu/Menu/ResumeButton");
    // Leaving the pause must not bring the authored volume back while the mute is on.
    EXPECT_EQ(musicVolume(screen), 0.0f) << "a muted music stays muted after the pause";
    EXPECT_EQ(screen.world.clock().timeScale(), 1.0f);
}

TEST(Settings, ReplayingTheTutorialsKeepsTheProgressFromTheHomeMenuAndFromAPausedBattle) {
    for (bool fromBattle : {false, true}) {
        SCOPED_TRACE(fromBattle ? "from the pause menu" : "from the home menu");
        MenuScreen screen;
        tutorialsDone(screen);
        // Values that no default would give by chance, so that a reset on the way would be
        // noticed.
        screen.t.prefs.setInt("coins", 5000);
        screen.t.prefs.setInt("playedlevel1", 1);
        screen.t.prefs.setInt("starslevel1", 3);
        if (fromBattle) {
            openPausedSettings(screen);
            screen.tap("PauseMenu/Settings/ReplayTutorialsButton");
        } else {
            screen.open("HomeMenu");
            screen.tap("Menu/SettingsButton");
            screen.tap("Settings/ReplayTutorialsButton");
        }
        EXPECT_EQ(screen.activeScene(), "Tutorial1.1");
        // From the battle the replay starts while the clock is stopped, so the pause has to be
        // lifted or the tutorial would open frozen.
        EXPECT_EQ(screen.world.clock().timeScale(), 1.0f);
        EXPECT_FALSE(game::PauseMenu::GameIsPaused(screen.world));
        // Only the two finished flags go back to 0. tutorialPlayed keeps its 1, as the last check
        // shows, along with the coins and the stars.
        EXPECT_EQ(screen.t.prefs.getInt("FinishedTutorial"), 0);
        EXPECT_EQ(screen.t.prefs.getInt("FinishedMenuTutorial"), 0);
        screen.t.run(5);
        screen.tap("TutorialPanel/SkipButton");
        EXPECT_EQ(screen.activeScene(), "HomeMenu");
        // Lets the home menu run before the progress is read, so that anything it writes on
        // starting is covered too.
        screen.t.run(2);
        EXPECT_EQ(screen.t.prefs.getInt("coins"), 5000);
        EXPECT_EQ(screen.t.prefs.getInt("playedlevel1"), 1);
        EXPECT_EQ(screen.t.prefs.getInt("starslevel1"), 3);
        EXPECT_EQ(screen.t.prefs.getInt("tutorialPlayed"), 1);
    }
}

// The executable keeps the settings in its store file; the next run hears
// them. A store from before the settings loads with full volumes and
// nothing muted, and keeps every value it had.
TEST(Settings, TheSettingsLastAcrossRunsAndAStoreWithoutThemLoadsWithTheirDefaults) {
    testing_support::TempDir dir;
    fs::path prefs = dir.path() / "prefs.json";
    {
        // This screen is here to record the taps; the executable plays them again below. Its own
        // store is separate from the file that the executable uses.
        MenuScreen screen;
        tutorialsDone(screen);
        screen.open("HomeMenu");
        EXPECT_FLOAT_EQ(musicVolume(screen), kAuthoredMusic);
        EXPECT_FLOAT_EQ(effectsVolume(screen), kAuthoredEffects);
        screen.tap("Menu/SettingsButton");
        screen.tap("Settings/MusicSofter");
        screen.tap("Settings/MusicSofter");
        screen.tap("Settings/EffectsMute");
        fs::path taps = dir.write("taps.jsonl", screen.script);
        // The file has to start with the same tutorial flags as the recording screen, so that the
        // taps meet the same menu. The coins are there to show that other values survive.
        engine::PrefsStore start(prefs.string());
        start.load();
        for (const char* key : {"tutorialPlayed", "FinishedTutorial", "FinishedMenuTutorial"}) start.setInt(key, 1);
        start.setInt("coins", 321);
        ASSERT_TRUE(start.save());
        // A first run without input. The offscreen and dummy drivers let it work without a display
        // or a sound device, and the error output is joined in so that a failure can show it.
        auto run = testing_support::runCommand(fmt::format(
            "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy {} --headless --scene HomeMenu --prefs {} --frames 2 2>&1",
            ST_BINARY, prefs.string()));
        ASSERT_EQ(run.status, 0) << run.out;
        engine::PrefsStore untouched(prefs.string());
        untouched.load();
        EXPECT_EQ(untouched.getInt("coins"), 321);
        // Asks for the key and not for its value, since reading a missing key would just give a
        // default.
        for (const char* key : {"musicMuted", "musicVolume", "effectsMuted", "effectsVolume"})
            EXPECT_FALSE(untouched.hasKey(key)) << key << ": a run that changes no setting writes none";
        // Plays the recorded taps on the same store file. The frame limit is the recording's own
        // frame count, so the run lasts through the last tap and the frames after it.
        run = testing_support::runCommand(fmt::format(
            "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy {} --headless --scene HomeMenu --prefs {} --input {} "
            "--frames {} 2>&1",
            ST_BINARY, prefs.string(), taps.string(), screen.world.clock().frameCount()));
        ASSERT_EQ(run.status, 0) << run.out;
    }
    MenuScreen next;
    engine::PrefsStore saved(prefs.string());
    saved.load();
    // Kept in a named object because items() only refers to it; called on a temporary, it would
    // leave the loop reading a value already destroyed.
    const nlohmann::json values = saved.toJson();
    for (const auto& [key, value] : values.items()) {
        // Integers have to be asked for first, because is_number is true for them as well and they
        // would be stored as floats. Values that are not numbers are passed over.
        if (value.is_number_integer()) next.t.prefs.setInt(key, value.get<int>());
        else if (value.is_number()) next.t.prefs.setFloat(key, value.get<float>());
    }
    EXPECT_EQ(next.t.prefs.getInt("coins"), 321);
    next.open("HomeMenu");
    // Two steps softer in the earlier run leave 80%, so the source plays at 0.4 * 0.8 = 0.32.
    EXPECT_FLOAT_EQ(musicVolume(next), kAuthoredMusic * 0.8f);
    EXPECT_EQ(effectsVolume(next), 0.0f);
    next.tap("Menu/SettingsButton");
    EXPECT_EQ(next.text("Settings/MusicText"), "Music 80%");
    EXPECT_EQ(next.text("Settings/EffectsText"), "Effects: muted");
}
