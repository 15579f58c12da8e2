// Every saver of the game played on real scenes of assets/ with the store's
// file operations going through the crash simulator, saved at the end of
// each frame and at exit as the game saves: a power cut after any operation
// of any of its saves leaves a store that loads as it was before or after
// that save, never older than what an earlier frame had saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/prefs_store.h"
#include "objectives/sugar_manager.h"
#include "progress/menu_screen.h"
#include "support/crash_simulator.h"
#include "support/store_crash_check.h"
#include "support/test_world.h"

namespace {

namespace fs = std::filesystem;
using testing_support::CrashSimulator;
using testing_support::MenuScreen;
using Store = std::map<std::string, int>;

// The game's save at the end of every frame; each frame's saved state counts as shown.
struct FrameEndSaver : engine::EngineSystem {
    FrameEndSaver(engine::PrefsStore& store, CrashSimulator& sim, std::vector<size_t>& shown)
        : store(store), sim(sim), shown(shown) {}
    void onEndOfFrame(engine::World&) override {
        store.saveIfDirty();
        shown.push_back(sim.mark());
    }
    engine::PrefsStore& store;
    CrashSimulator& sim;
    std::vector<size_t>& shown;
};

const Store kTutorialsDone{{"tutorialPlayed", 1}, {"FinishedTutorial", 1}, {"FinishedMenuTutorial", 1}};

Store with(Store store, const Store& more) {
    for (const auto& [key, value] : more) store[key] = value;
    return store;
}

// Level1 after its countdown, won by the score, left by the end panel's menu control.
void winLevelOne(MenuScreen& screen) {
    screen.open("Level1");
    screen.t.runSeconds(4);
    auto* sugar = screen.world.findWithTag("SugarManager")->getComponent<game::SugarManager>();
    sugar->windMill = 80;
    sugar->score(20);
    screen.t.run(30);
    screen.tap("EndPanel/Content/MenuButton");
}

void buyAndUpgrade(MenuScreen& screen) {
    screen.open("ChooseHeroes");
    screen.tap("Screen/Card3/BuyButton");
    screen.tap("Screen/Card3/Portrait");  // closes the menu the purchase opened
    screen.tap("Screen/Card1/UpgradeButton");
}

void resetFromTheSettings(MenuScreen& screen, const char* control) {
    screen.open("HomeMenu");
    screen.tap("Menu/SettingsButton");
    screen.tap("Settings/ResetButton");
    screen.tap(control);
    screen.t.runSeconds(3.5);  // a replay goes on through the opening scene's first run
}

TEST(SaversUnderPowerCuts, EverySaveLoadsAsTheStateBeforeOrAfterItAtEveryCrashPoint) {
    const struct {
        const char* saver;
        Store start;
        std::function<void(MenuScreen&)> play;
        Store saved;  // some of what the saves leave
    } rows[] = {
        {"a won battle", with(kTutorialsDone, {{"lastLevelCosen", 1}}), winLevelOne, {{"playedlevel1", 1}}},
        {"a purchase and an upgrade in the collection",
         with(kTutorialsDone, {{"coins", 1000}, {"xpLevel", 4}, {"player1", 0}, {"player2", 1}, {"player3", 2}, {"Hero_3_Level", 0}}),
         buyAndUpgrade,
         {{"Hero_3_Level", 1}, {"Hero_1_Level", 2}, {"coins", 550}, {"xpLevel", 6}}},
        {"the opening scene's first run: the reset and the tutorial flags",
         {{"coins", 999}, {"FinishedTutorial", 1}, {"FinishedMenuTutorial", 1}},
         [](MenuScreen& screen) {
             screen.open("OpeningScene");
             screen.t.runSeconds(3.5);
         },
         {{"tutorialPlayed", 1}, {"FinishedTutorial", 0}, {"FinishedMenuTutorial", 0}, {"coins", 200}}},
        {"the settings' reset",
         with(kTutorialsDone, {{"coins", 5000}, {"playedlevel1", 1}}),
         [](MenuScreen& screen) { resetFromTheSettings(screen, "Settings/Confirm/ResetButton"); },
         {{"FinishedTutorial", 0}, {"FinishedMenuTutorial", 0}, {"coins", 400}, {"playedlevel1", 0}}},
        {"the settings' tutorial replay",
         with(kTutorialsDone, {{"coins", 5000}}),
         [](MenuScreen& screen) { resetFromTheSettings(screen, "Settings/Confirm/ReplayTutorialButton"); },
         {{"tutorialPlayed", 1}, {"FinishedTutorial", 0}, {"coins", 200}}},
        {"the settings' sound controls",
         kTutorialsDone,
         [](MenuScreen& screen) {
             screen.open("HomeMenu");
             screen.tap("Menu/SettingsButton");
             screen.tap("Settings/MusicMute");
             screen.tap("Settings/EffectsMute");
             screen.t.run(2);
         },
         {{"musicMuted", 1}, {"effectsMuted", 1}}},
        {"the settings' tutorial replay with the progress kept",
         with(kTutorialsDone, {{"coins", 5000}}),
         [](MenuScreen& screen) {
             screen.open("HomeMenu");
             screen.tap("Menu/SettingsButton");
             screen.tap("Settings/ReplayTutorialsButton");
             screen.t.run(2);
         },
         {{"tutorialPlayed", 1}, {"FinishedTutorial", 0}, {"FinishedMenuTutorial", 0}, {"coins", 5000}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.saver);
        testing_support::TempDir root;
        const fs::path file = root.path() / "prefs.json";
        {
            engine::PrefsStore start(file.string());
            start.load();
            for (const auto& [key, value] : row.start) start.setInt(key, value);
            ASSERT_TRUE(start.save());
        }
        CrashSimulator sim(root.path());
        engine::PrefsStore store(file.string(), sim.ops());
        store.load();
        testing_support::StoreCrashCheck check{"prefs.json", {sim.mark()}, {}};
        {
            FrameEndSaver saver(store, sim, check.shown);
            MenuScreen screen;
            screen.world.setPrefs(&store);
            screen.world.addSystem(&saver);
            row.play(screen);
            // The game's exit: the destroy hooks write, then the store saves.
            screen.world.destroyAllForLoad(true);
            if (store.dirty()) { EXPECT_TRUE(store.save()); }
            check.shown.push_back(sim.mark());
            screen.world.removeSystem(&saver);
        }
        engine::PrefsStore saved(file.string());
        saved.load();
        for (const auto& [key, value] : row.saved) EXPECT_EQ(saved.getInt(key, -1), value) << key;
        EXPECT_EQ(testing_support::firstBadCrashState(sim, check), "");
    }
}

}  // namespace
