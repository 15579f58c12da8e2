// The ways between the scenes of assets/: the opening scene's decision, the
// home menu's board, level buttons, play, collection, settings and quit
// controls, tapped as a player taps them, and the fading scene changer.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/animation/animator.h"
#include "engine/data/assets.h"
#include "engine/core/log.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input_script.h"
#include "engine/presentation/presentation.h"
#include "engine/ui/ui_image.h"
#include "progress/game_status.h"
#include "progress/level_changer.h"
#include "progress/level_selection.h"
#include "progress/menu_screen.h"

using testing_support::MenuScreen;

namespace {

using Store = std::map<std::string, int>;

// Called before the scene under test is opened, so the scene starts from these values. Keys not
// named here stay as they are, so several calls add up.
void fill(MenuScreen& screen, const Store& store) {
    for (const auto& [key, value] : store) screen.t.prefs.setInt(key, value);
}

// Level n won with `stars` stars.
Store won(int level, int stars) {
    return {{"playedlevel" + std::to_string(level), 1}, {"starslevel" + std::to_string(level), stars}};
}

// Level 6 gives "Menu/Level6", a path from the scene's root.
std::string levelButton(int n) { return "Menu/Level" + std::to_string(n); }

}  // namespace

TEST(OpeningScene, AFirstStartWaitsThreeRealSecondsThenResetsWith200CoinsAndGoesIntoTheFirstTutorial) {
    MenuScreen screen;
    screen.t.prefs.setInt("coins", 999);  // what a reset takes away
    screen.open("OpeningScene");
    // With the scale at 0 game time stands still, so a wait counted in game time would not end in
    // this test.
    screen.world.clock().setTimeScale(0);  // real time: it works at any time scale
    // The two runs bracket the three seconds: still waiting after 2.9, gone after 3.1.
    screen.t.runSeconds(2.9);
    EXPECT_EQ(screen.activeScene(), "OpeningScene");
    screen.t.runSeconds(0.2);
    EXPECT_EQ(screen.activeScene(), "Tutorial1.1");
    // The 999 coins stored above are replaced, not added to.
    EXPECT_EQ(screen.t.prefs.getInt("coins"), 200);
    EXPECT_EQ(screen.t.prefs.getInt("tutorialPlayed"), 1);
    // The fallback of -1 tells a stored 0 from a key that was not written at all.
    EXPECT_EQ(screen.t.prefs.getInt("FinishedTutorial", -1), 0);
    EXPECT_EQ(screen.t.prefs.getInt("xpLevel"), 3);
}

TEST(OpeningScene, ALaterStartGoesToTheHomeMenuWithTheProgressAsItWas) {
    MenuScreen screen;
    fill(screen, {{"tutorialPlayed", 1}, {"coins", 55}, {"xpLevel", 6}});
    screen.open("OpeningScene");
    screen.t.runSeconds(3.1);
    EXPECT_EQ(screen.activeScene(), "HomeMenu");
    // The coins are checked twice, in the status object that took them from the store and in the
    // text the board shows.
    EXPECT_EQ(screen.world.findComponent<game::GameStatus>()->coins, 55);
    EXPECT_EQ(screen.text("Menu/Board/Coins/Value"), "55");
    EXPECT_EQ(screen.text("Menu/Board/PlayerLevel/Value"), "6");
}

TEST(OpeningScene, ALaterStartInTheMiddleOfTheMenuTutorialTakesItUpAgain) {
    const struct {
        int finishedTutorial, finishedMenuTutorial;
        const char* next;
    } cases[] = {
        {1, 0, "TutorialHomeMenu"},  // the battle tutorial done, its menus not yet
        {1, 1, "HomeMenu"},          // both done, or skipped
        {0, 0, "HomeMenu"},          // the tutorial battles left for the home menu
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.next);
        MenuScreen screen;
        // tutorialPlayed makes this a later start. Without it the first-start way would reset the
        // coins to 200, and the check for 77 would fail.
        fill(screen, {{"tutorialPlayed", 1}, {"FinishedTutorial", c.finishedTutorial},
                      {"FinishedMenuTutorial", c.finishedMenuTutorial}, {"coins", 77}});
        screen.open("OpeningScene");
        screen.t.runSeconds(3.1);
        EXPECT_EQ(screen.activeScene(), c.next);
        EXPECT_EQ(screen.t.prefs.getInt("coins"), 77) << "no reset on the way";
    }
}

// The way a player gets there: a tutorial battle under way when the game
// stopped (a reloaded page, a quit) is where the next start goes, from the
// battle's start; a visit to a home menu since, or a finish, forgets it.
TEST(OpeningScene, ALaterStartInTheMiddleOfATutorialBattleTakesThatBattleUpAgain) {
    const struct {
        const char* battle;
        const char* after;  // a scene reached from the battle before the stop, or none
        const char* next;
    } cases[] = {
        {"Tutorial1.1", nullptr, "Tutorial1.1"},
        {"Tutorial2", nullptr, "Tutorial2"},
        {"Tutorial3.1", nullptr, "Tutorial3.1"},
        {"Tutorial2", "HomeMenu", "HomeMenu"},  // left through the pause menu's home control
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.battle) + (c.after ? std::string(" then ") + c.after : ""));
        MenuScreen screen;
        fill(screen, {{"tutorialPlayed", 1}, {"FinishedTutorial", 0}, {"FinishedMenuTutorial", 0}, {"coins", 77}});
        // Opens the battle itself instead of writing the store entry by hand, so the game has to
        // record that the battle is under way.
        screen.open(c.battle);
        screen.t.runSeconds(0.5);
        if (c.after) screen.open(c.after);
        // Opening this scene in the same world stands for the next start: the store carries over
        // what the battle and any visited menu left in it.
        screen.open("OpeningScene");
        screen.t.runSeconds(3.1);
        EXPECT_EQ(screen.activeScene(), c.next);
        EXPECT_EQ(screen.t.prefs.getInt("coins"), 77) << "no reset on the way";
    }
}

TEST(OpeningScene, AStoredTutorialBattleIsTakenUpOnlyWhileTheBattlesAreUnfinishedAndTheSceneExists) {
    const struct {
        int finishedTutorial;
        const char* underWay;
        const char* next;
    } cases[] = {
        {0, "Tutorial2", "Tutorial2"},
        {1, "Tutorial3.1", "TutorialHomeMenu"},  // finished since: on to the menu tutorial
        {0, "Level99", "HomeMenu"},              // an edited store: no scene of that name
        {0, "", "HomeMenu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.underWay);
        MenuScreen screen;
        fill(screen, {{"tutorialPlayed", 1}, {"FinishedTutorial", c.finishedTutorial}, {"FinishedMenuTutorial", 0}});
        // Written directly here, which allows entries that playing would not leave, such as a
        // level that does not exist. In the second case the finished flag outranks the stored
        // battle.
        screen.t.prefs.setString("TutorialBattleUnderWay", c.underWay);
        screen.open("OpeningScene");
        screen.t.runSeconds(3.1);
        EXPECT_EQ(screen.activeScene(), c.next);
    }
}

TEST(OpeningScene, TheTitleComesInAndStopsWhereItWasPlaced) {
    MenuScreen screen;
    screen.open("OpeningScene");
    const engine::Vec3 placed{0, 110, 0};
    // Read one frame after loading, when the logo has to be above y 210, that is 110 plus 100.
    EXPECT_GT(screen.at("Titles/Logo").position().y, placed.y + 100) << "it starts above its place";
    // Long enough for the title to land, and still inside the three-second wait, after which the
    // scene and its logo would be gone.
    screen.t.runSeconds(1.5);
    EXPECT_EQ(screen.at("Titles/Logo").position(), placed);
}

// Both conditions have to hold. A win of level 5 with player level 4 leaves level 6 locked and
// player level 5 opens it, so the threshold itself is enough. Level 3 stays locked without a win
// of level 2, though the player level would do.
TEST(LevelButtons, OpenOnceThePreviousLevelIsWonAndThePlayerLevelReachesTheThreshold) {
    const struct {
        int level;
        Store store;
        bool unlocked;
    } cases[] = {
        {1, {}, true},
        {2, {}, false},
        {2, won(1, 1), true},
        {3, won(2, 3), true},           // player level 3 against 1
        {3, won(1, 3), false},          // level 2 not won
        {6, won(5, 2), false},          // player level 3 against 5
        {6, {{"playedlevel5", 1}, {"xpLevel", 4}}, false},
        {6, {{"playedlevel5", 1}, {"xpLevel", 5}}, true},
        {10, {{"playedlevel9", 1}, {"xpLevel", 19}}, false},
        {10, {{"playedlevel9", 1}, {"xpLevel", 20}}, true},
    };
    for (const auto& c : cases) {
        // Several cases share a level, so the trace adds the case's position in the table, counted
        // from 0.
        SCOPED_TRACE("level " + std::to_string(c.level) + ", case " + std::to_string(&c - cases));
        MenuScreen screen;
        fill(screen, c.store);
        screen.open("HomeMenu");
        auto& button = *screen.at(levelButton(c.level)).getComponent<game::LevelSelection>();
        EXPECT_EQ(button.unlocked, c.unlocked);
        EXPECT_EQ(screen.shown(levelButton(c.level) + "/Padlock"), !c.unlocked);
        const engine::Color locked{0.5f, 0.5f, 0.5f, 1};
        // Compares two truth values, so it checks both ways: a locked button has to be this grey
        // and an open one must not be.
        EXPECT_EQ(screen.at(levelButton(c.level)).getComponent<engine::UIImage>()->color == locked, !c.unlocked);
    }
}

TEST(LevelButtons, AWonLevelTurnsGoldAndUncoversOneStarForEachStarEarned) {
    const engine::Color gold{221 / 255.0f, 163 / 255.0f, 32 / 255.0f, 1};
    // Zero stars is a case of its own: the gold comes from the win, not from the stars.
    for (int stars : {0, 1, 2, 3}) {
        SCOPED_TRACE(stars);
        MenuScreen screen;
        fill(screen, won(1, stars));
        screen.open("HomeMenu");
        EXPECT_EQ(screen.at(levelButton(1)).getComponent<engine::UIImage>()->color, gold);
        // The marks cover the stars, so a mark is shown where the star was not earned. With 2
        // stars, marks 1 and 2 are gone and mark 3 stays; with 0 stars all three stay.
        for (int mark = 1; mark <= 3; ++mark)
            EXPECT_EQ(screen.shown(levelButton(1) + "/StarMarks/Mark" + std::to_string(mark)), mark > stars) << mark;
        EXPECT_NE(screen.at(levelButton(2)).getComponent<engine::UIImage>()->color, gold) << "not won yet";
    }
}

TEST(LevelButtons, ALockedButtonIgnoresATapAndAnOpenOneChoosesItsLevelForTheCollection) {
    MenuScreen screen;
    // One win is enough for both halves of the test: it opens level 2 and leaves level 3 locked.
    fill(screen, won(1, 2));
    screen.open("HomeMenu");
    screen.tap(levelButton(3));
    EXPECT_EQ(screen.activeScene(), "HomeMenu");
    EXPECT_EQ(screen.world.findComponent<game::GameStatus>()->lastLevelCosen, 3) << "the empty store's, untouched";

    // The open button does three things that are checked here: it stores the level, marks the
    // visit as one on the way to a level, and opens the collection, where the go control is then
    // shown.
    screen.tap(levelButton(2));
    EXPECT_EQ(screen.activeScene(), "ChooseHeroes");
    EXPECT_EQ(screen.t.prefs.getInt("lastLevelCosen"), 2);
    EXPECT_EQ(screen.t.prefs.getInt("isToLevel"), 1);
    EXPECT_TRUE(screen.shown("Screen/GoButton"));
}

TEST(HomeMenu, TheCollectionControlOpensTheCollectionWithoutGoAndPlayKeepsTheChoice) {
    const struct {
        const char* control;
        bool goShown;
    } cases[] = {{"Menu/HeroesButton", false}, {"Menu/PlayButton", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        MenuScreen screen;
        // The store starts with isToLevel at 1, so the missing go control in the first case is the
        // work of the tapped button and not of the stored value.
        fill(screen, {{"isToLevel", 1}, {"lastLevelCosen", 1}});
        screen.open("HomeMenu");
        screen.tap(c.control);
        EXPECT_EQ(screen.activeScene(), "ChooseHeroes");
        EXPECT_EQ(screen.shown("Screen/GoButton"), c.goShown);
        screen.tap("Screen/BackButton");
        EXPECT_EQ(screen.activeScene(), "HomeMenu");
    }
}

TEST(HomeMenu, TheBoardGainsALevelWhenTheExperienceIsThereAndMarksTheTutorialTaken) {
    const struct {
        float xp;
        const char* level;
        const char* experience;
    } cases[] = {{3500, "4", "500/4000"}, {2999.5f, "3", "2999.5/3000"}, {0, "3", "0/3000"}};
    // At player level 3 the next level costs 3000. With 3500 the player reaches level 4 and keeps
    // 500 towards 4000, while 2999.5 is half a point short and changes nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.experience);
        MenuScreen screen;
        screen.t.prefs.setFloat("currentXP", c.xp);
        screen.open("HomeMenu");
        EXPECT_EQ(screen.text("Menu/Board/PlayerLevel/Value"), c.level);
        EXPECT_EQ(screen.text("Menu/Board/Experience/Value"), c.experience);
        // Leaves the home menu before the store is read, so by then the gained level and the
        // tutorial mark have to be written, not only shown.
        screen.tap("Menu/HeroesButton");
        EXPECT_EQ(screen.t.prefs.getInt("xpLevel"), std::stoi(c.level));
        EXPECT_EQ(screen.t.prefs.getInt("tutorialPlayed"), 1);
    }
}

TEST(HomeMenu, QuitEndsTheApplicationWhereItMayEndAndIsNotShownWhereItMayNot) {
    for (bool allowed : {true, false}) {
        SCOPED_TRACE(allowed ? "a desktop window" : "a browser page");
        MenuScreen screen;
        screen.world.setQuitAllowed(allowed);
        screen.open("HomeMenu");
        EXPECT_EQ(screen.shown("Menu/QuitButton"), allowed);
        engine::LogCapture log;
        // Taps a point rather than a path, because tap() needs a button it can reach and there is
        // none when the control is hidden. The same tap can thus run in both cases.
        screen.tapAt({270, 798});  // where the quit control sits
        EXPECT_EQ(log.contains(engine::LogLevel::Message, "Quit"), allowed) << log.joined();
        EXPECT_EQ(screen.world.quitRequested(), allowed);
        EXPECT_EQ(screen.activeScene(), "HomeMenu");
        // Asks the world directly, without any button, to show that the world itself turns the
        // request down where the application may not end. Where it may, the quit was already
        // requested by the tap.
        screen.world.requestQuit("window closed");  // what no control asks for
        EXPECT_EQ(screen.world.quitRequested(), allowed);
    }
}

// Back (a phone's back key, the browser's Back, Escape) as a script sends it.
void pressBack(MenuScreen& screen) {
    // Due on the next frame, which the two frames run below take in.
    std::string line = fmt::format(R"({{"frame": {}, "key": "back"}})", screen.world.clock().frameCount() + 1) + "\n";
    screen.presentation.playScript(engine::InputScript::parse(line, "back"));
    screen.t.run(2);
}

TEST(Menus, BackGoesOneScreenBackAndNeverOutOfTheHomeMenu) {
    const struct {
        const char* scene;
        const char* open;  // a control tapped first, or ""
        const char* after;
        const char* hidden;  // what Back closed, or ""
    } cases[] = {
        {"ChooseHeroes", "", "HomeMenu", ""},
        {"HomeMenu", "Menu/SettingsButton", "HomeMenu", "Settings"},
        {"HomeMenu", "", "HomeMenu", ""},
    };
    // Back closes an open panel before it leaves a scene: with the settings open the home menu
    // stays, and only the panel goes. On the bare home menu there is nothing to go back to, and
    // the key must not end the application either.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.open);
        MenuScreen screen;
        fill(screen, {{"tutorialPlayed", 1}});
        screen.open(c.scene);
        if (*c.open) screen.tap(c.open);
        // The panel has to be open before the key is pressed; otherwise finding it hidden
        // afterwards would prove nothing about Back.
        if (*c.hidden) {
            ASSERT_TRUE(screen.shown(c.hidden));
        }
        pressBack(screen);
        screen.t.run(2);
        EXPECT_EQ(screen.activeScene(), c.after);
        if (*c.hidden) {
            EXPECT_FALSE(screen.shown(c.hidden));
        }
        EXPECT_FALSE(screen.world.quitRequested());
    }
}

TEST(HomeMenu, TheSettingsCornerResetsTheProgressOnlyOnceConfirmed) {
    const struct {
        const char* control;
        const char* scene;
        int coins;
    } cases[] = {{"Settings/Confirm/ResetButton", "HomeMenu", 400},
                 {"Settings/Confirm/ReplayTutorialButton", "OpeningScene", 400}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        MenuScreen screen;
        // Five thousand coins and a won level are progress that differs from what a reset leaves,
        // so both a kept and a cleared store can be recognised.
        fill(screen, {{"coins", 5000}, {"tutorialPlayed", 1}});
        fill(screen, won(1, 3));
        screen.open("HomeMenu");
        EXPECT_FALSE(screen.shown("Settings"));
        screen.tap("Menu/SettingsButton");
        ASSERT_TRUE(screen.shown("Settings"));
        screen.tap("Settings/CloseButton");
        EXPECT_FALSE(screen.shown("Settings"));
        screen.tap("Menu/SettingsButton");
        screen.tap("Settings/ResetButton");
        ASSERT_TRUE(screen.shown("Settings/Confirm"));
        screen.tap("Settings/Confirm/CancelButton");
        EXPECT_FALSE(screen.shown("Settings/Confirm"));
        // Loads the menu again before looking at the store, so a reset that was written only on
        // leaving the scene would show as well.
        screen.open("HomeMenu");
        EXPECT_EQ(screen.t.prefs.getInt("coins"), 5000) << "a cancelled reset keeps the progress";
        screen.tap("Menu/SettingsButton");
        screen.tap("Settings/ResetButton");
        screen.tap(c.control);
        EXPECT_EQ(screen.activeScene(), c.scene);
        // Read two frames after the tap. In the replay case the opening scene is then still in its
        // three-second wait, so the 400 coins come from this panel's reset and not from the 200 of
        // a first start.
        EXPECT_EQ(screen.t.prefs.getInt("coins"), c.coins);
        EXPECT_EQ(screen.t.prefs.getInt("playedlevel1"), 0);
    }
}

struct Fade : ::testing::Test {
    Fade() { screen.world.scenes().readBuildList(); }
    // Looks the changer up at each call, because loading a scene replaces it. A reference must not
    // be kept across a load, and the scene must hold a changer, since the result is dereferenced
    // unchecked.
    game::LevelChanger& changer() const { return *screen.world.findComponent<game::LevelChanger>(); }
    MenuScreen screen;
};

TEST_F(Fade, TheFadeOutEndsInTheSceneAtTheGivenBuildIndex) {
    // Loaded by its file path and not from the build list, so the active build index is -1 until
    // the fade has led to a listed scene.
    screen.world.scenes().loadNow(ST_TEST_DATA "/progress/FadeScene.json");
    screen.t.run(1);
    // Index 9 of the build list is Level2, the scene expected at the end.
    changer().FadeToLevel(9);
    screen.t.run(2);
    EXPECT_EQ(changer().animator->currentState(), "FadeOut");
    // The fade takes about a second: not over after 0.9 seconds, over 0.2 later.
    screen.t.runSeconds(0.9);
    EXPECT_EQ(screen.world.scenes().activeBuildIndex(), -1) << "still fading";
    screen.t.runSeconds(0.2);
    EXPECT_EQ(screen.activeScene(), "Level2");
}

TEST_F(Fade, TheNextSceneOfTheBuildListAndNothingAfterTheLast) {
    // Level2 is at index 9, so Level3 is at 10 and leads to 11. Level10 is at 17, the end of the
    // list.
    const struct {
        const char* from;
        int to;  // -1: stays
    } cases[] = {{"Level3", 11}, {"Level10", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        screen.open(c.from);
        engine::instantiate(screen.world, *screen.t.assets.loadTemplate("templates/menus/LevelChanger.json"));
        changer().FadeToNextLevel();
        // After the last scene no target is chosen and levelToLoad keeps its 0.
        EXPECT_EQ(changer().levelToLoad, c.to < 0 ? 0 : c.to);
        // Three seconds of countdown hold game time, then the fade needs about one more, which 4.5
        // seconds cover.
        screen.t.runSeconds(4.5);  // the fade waits for the battle's start countdown: game time
        EXPECT_EQ(screen.world.scenes().activeBuildIndex(), c.to < 0 ? 17 : c.to);
    }
}

TEST_F(Fade, MakeAliveStartsTheSceneOverWithTheOverlayAlive) {
    screen.world.scenes().loadNow(ST_TEST_DATA "/progress/FadeScene.json");
    screen.t.run(1);
    // This reference turns false once its entity is gone, which tells a real reload from a changer
    // that was merely set back.
    engine::EntityRef before = changer().entityRef();
    changer().animator->setBool("isDead", true);
    changer().makeAlive();
    // Checked before another frame runs, so makeAlive has to clear the flag during the call
    // itself.
    EXPECT_FALSE(changer().animator->getBool("isDead"));
    screen.t.run(1);
    EXPECT_FALSE(before) << "the scene was loaded again";
    // Exactly one changer may be left: the old overlay must not live on beside the one that came
    // with the scene.
    EXPECT_EQ(screen.world.findComponents<game::LevelChanger>().size(), 1u);
}
