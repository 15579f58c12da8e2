// Saved progress: the load in the start hook, the save in the destroy hook and
// on demand, the level-up check and both resets, on real scene files.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/data/fields.h"
#include "engine/core/log.h"
#include "engine/data/registry.h"
#include "engine/data/scene_manager.h"
#include "progress/game_status.h"
#include "progress/reset_game_status.h"
#include "support/test_world.h"

using engine::PrefsStore;
using game::ResetGameStatus;

namespace {

const std::string kScenes = ST_TEST_DATA "/progress/";

// Reads the scene's game status in its own start hook, as the battle set-up
// and the menus do.
struct StatusReader : engine::Component {
    // The list is static because scene loading makes the readers and the scene's end destroys
    // them, so a test can't hold on to one. It outlives each test's world too, which is why the
    // fixture's constructor empties it.
    static std::vector<float>& seen() {
        static std::vector<float> xpToNextLevel;
        return xpToNextLevel;
    }
    void onStart() override {
        // Neither lookup is checked: a scene that holds a reader needs an entity tagged GameStatus
        // with the component on it. The value is copied at the moment of the hook, so a reader
        // that ran ahead of the load would leave its early value in the list.
        seen().push_back(world().findWithTag("GameStatus")->getComponent<game::GameStatus>()->xpToNextLevel);
    }
};

// Handed to the fixture's world at construction, so that the test scenes can name StatusReader
// like one of the game's own components.
void registerReader(engine::Registry& registry) { registry.component<StatusReader>("StatusReader"); }

using Stored = std::map<std::string, PrefsStore::Value>;

// The store as key -> typed value, so an int 3 and a float 3.0 stay apart.
Stored contents(const PrefsStore& prefs) {
    Stored stored;
    const nlohmann::json all = prefs.toJson();  // items() does not keep a temporary alive
    for (const auto& [key, value] : all.items()) {
        // The JSON number's own kind decides the type, not its value: 3.0 is a JSON float and
        // stays one. What is not a number must be a string; get throws on a bool or null, which
        // fails the test.
        if (value.is_number_integer())
            stored[key] = value.get<int>();
        else if (value.is_number_float())
            stored[key] = value.get<float>();
        else
            stored[key] = value.get<std::string>();
    }
    return stored;
}

// The fixture has the same name as the component it tests, so the component is written
// game::GameStatus throughout and must not be pulled in by a using declaration.
struct GameStatus : ::testing::Test {
    GameStatus() {
        StatusReader::seen().clear();
        t.world->scenes().readBuildList();
    }
    // Loads at once and runs one frame, so the start hook has had its turn when the caller gets
    // the component. The reference belongs to the scene: after changeScene it dangles, and the
    // component must be looked up again. The scene must contain a game status, since the result of
    // the search is dereferenced unchecked.
    game::GameStatus& open(const std::string& scene) {
        t.world->scenes().loadNow(kScenes + scene);
        t.run(1);
        return *t.world->findComponent<game::GameStatus>();
    }
    // Ends the scene at the end of the next frame and starts the new one.
    void changeScene(const std::string& nameOrFile) {
        if (nameOrFile.ends_with(".json"))
            t.world->scenes().loadFile(kScenes + nameOrFile);
        else
            t.world->scenes().load(nameOrFile);
        // The first frame ends the old scene, whose destroy hook saves; the second runs the start
        // hooks of the new one, which load what was saved.
        t.run(2);
    }
    // Calls the operation by its name and with an argument, the way a scene's control is bound to
    // it, so a renamed operation fails here too. The ASSERT leaves only this helper; the calling
    // test goes on after a failure.
    void resetThroughItsControl(const std::string& operation, engine::OpArg arg) {
        auto* reset = t.world->findComponent<ResetGameStatus>();
        engine::BoundCall control{reset->entityRef(), t.registry.find("ResetGameStatus"), operation, arg};
        ASSERT_TRUE(control.invoke());
    }

    testing_support::TestWorld t{ST_ASSETS_DIR, registerReader};
};

void expectFirstStartValues(const game::GameStatus& gs) {
    EXPECT_EQ(gs.xpLevel, 3);
    EXPECT_EQ(gs.currentXP, 0);
    // Player level 3 times 1000.
    EXPECT_EQ(gs.xpToNextLevel, 3000);
    EXPECT_EQ(gs.coins, 0);
    EXPECT_EQ(gs.lastScene, "HomeMenu");
    EXPECT_EQ(gs.lastLevelCosen, 3);
    EXPECT_EQ(gs.isToLevel, 0);
    EXPECT_EQ(gs.deckPlayers, (std::array<int, 3>{1, 2, 3}));
    EXPECT_EQ(gs.starsInLevels, (std::array<int, 11>{}));
    // Level n is at index n - 1, so the ten levels fill indices 0 to 9. Index 10 belongs to no
    // level, is not saved, and starts at 1 here but at 0 in the stars.
    EXPECT_EQ(gs.levelsPlayed, (std::array<int, 11>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    // Hero 3 stands in the deck, so it counts as owned.
    EXPECT_EQ(gs.heroLevels, (std::array<int, 6>{1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(gs.enemyLevels, (std::array<int, 6>{1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(gs.tutorialPlayed, 0);
    EXPECT_EQ(gs.sweetsHintShown, 0);
}

}  // namespace

TEST_F(GameStatus, AnEmptyStoreLoadsTheFirstStartProgressAndRaisesTheUpdateOnceLoaded) {
    // Not open(): that would run the first frame, and with it the start hook, before the test
    // could subscribe. One entry of 3000 in the list shows both that the event came once and that
    // the fields were already loaded.
    t.world->scenes().loadNow(kScenes + "StatusScene.json");
    game::GameStatus& gs = *t.world->findComponent<game::GameStatus>();
    std::vector<float> xpWhenRaised;
    engine::Connection heard = gs.GameStatusUpdate.subscribe([&](bool loaded) {
        EXPECT_TRUE(loaded);
        xpWhenRaised.push_back(gs.xpToNextLevel);
    });
    t.run(1);
    EXPECT_EQ(xpWhenRaised, std::vector<float>{3000});
    expectFirstStartValues(gs);
    EXPECT_TRUE(t.prefs.toJson().empty()) << "loading writes nothing";
}

TEST_F(GameStatus, WithoutAStoreTheFirstStartProgressLoadsAndNothingIsSaved) {
    t.world->setPrefs(nullptr);
    game::GameStatus& gs = open("StatusScene.json");
    expectFirstStartValues(gs);
    // A changed field gives the destroy hook something to save when the scene ends, and the world
    // has no store to take it.
    gs.coins = 50;
    changeScene("HomeMenu");
    EXPECT_TRUE(t.prefs.toJson().empty());
}

TEST_F(GameStatus, TheSavedXpToNextLevelIsReplacedByThePlayerLevelTimesAThousand) {
    // The saved number plays no part in the result: 0 at level 4 gives 4 * 1000 = 4000, and 5555
    // at level 3 gives 3000.
    struct Case {
        float saved;
        int level;
        float loaded;
    } cases[] = {{0, 4, 4000}, {5555, 3, 3000}};  // 0 is what a reset leaves
    for (const Case& c : cases) {
        // A world of its own per case: the previous scene would save over the store when it ends.
        testing_support::TestWorld w;
        w.prefs.setFloat("xpToNextLevel", c.saved);
        w.prefs.setInt("xpLevel", c.level);
        w.world->scenes().loadNow(kScenes + "NextScene.json");
        w.run(1);
        EXPECT_EQ(w.world->findComponent<game::GameStatus>()->xpToNextLevel, c.loaded) << "saved " << c.saved;
    }
}

TEST_F(GameStatus, ASceneChangeSavesEveryKeyWithItsTypeAndTheNextSceneLoadsThem) {
    game::GameStatus& gs = open("StatusScene.json");
    // 120.5 has an exact binary form, so it can be compared for equality after its way through the
    // store.
    gs.currentXP = 120.5f;
    gs.xpLevel = 5;
    gs.coins = 750;
    gs.lastScene = "Level2";
    gs.lastLevelCosen = 2;
    gs.isToLevel = 1;
    gs.deckPlayers = {4, 0, 5};
    gs.starsInLevels[0] = 3;
    gs.starsInLevels[9] = 2;
    gs.levelsPlayed[0] = 1;
    gs.heroLevels[3] = 2;
    gs.enemyLevels[2] = 4;
    gs.tutorialPlayed = 1;
    gs.sweetsHintShown = 1;
    // Not progress: never saved.
    gs.starsInLevels[10] = 3;
    gs.levelsPlayed[10] = 0;
    gs.enemyLevels[4] = 9;
    gs.starsToUnlock[2] = 7;
    // A frame in which a save made during play, rather than at the scene's end, would show in the
    // store.
    t.run(1);
    EXPECT_FALSE(t.prefs.hasKey("Hero_3_Level")) << "a bought hero reaches the store only when the scene ends";

    changeScene("NextScene.json");

    // xpToNextLevel is still 3000 beside level 5: the old scene saved the field as it stood, and
    // the next load works out 5 * 1000 = 5000 in its own field without writing it back.
    Stored expected{
        {"currentXP", 120.5f},    {"xpToNextLevel", 3000.0f}, {"xpLevel", 5},         {"coins", 750},
        {"lastScene", "Level2"},  {"lastLevelCosen", 2},      {"isToLevel", 1},       {"player1", 4},
        {"player2", 0},           {"player3", 5},             {"Hero_0_Level", 1},    {"Hero_1_Level", 1},
        {"Hero_2_Level", 1},      {"Hero_3_Level", 2},
        // Saved as 0; the next load puts the deck's heroes 4 and 5 at level 1 in the store at once.
        {"Hero_4_Level", 1},      {"Hero_5_Level", 1},
        {"Hero_100_Level", 1},    {"Hero_101_Level", 1},      {"Hero_102_Level", 4},  {"tutorialPlayed", 1},
        {"sweetsHintShown", 1},
    };
    for (int level = 1; level <= 10; ++level) {
        // Level 1 has the 3 stars set at index 0 and level 10 the 2 set at index 9; the levels
        // between were left at 0.
        expected["starslevel" + std::to_string(level)] = level == 1 ? 3 : level == 10 ? 2 : 0;
        expected["playedlevel" + std::to_string(level)] = level == 1 ? 1 : 0;
    }
    // The whole maps are compared, so an extra key, such as one for index 10 or for enemy level 4,
    // fails as surely as a missing one.
    EXPECT_EQ(contents(t.prefs), expected);

    game::GameStatus& next = *t.world->findComponent<game::GameStatus>();
    EXPECT_EQ(next.currentXP, 120.5f);
    EXPECT_EQ(next.xpToNextLevel, 5000);
    EXPECT_EQ(next.lastScene, "Level2");
    EXPECT_EQ(next.deckPlayers, (std::array<int, 3>{4, 0, 5}));
    EXPECT_EQ(next.heroLevels, (std::array<int, 6>{1, 1, 1, 2, 1, 1}));
    EXPECT_EQ(next.enemyLevels, (std::array<int, 6>{1, 1, 4, 0, 0, 0}));
    // The fields that are not saved are back at their first start values, not at the 3, 0 and 7
    // the old scene held.
    EXPECT_EQ(next.starsInLevels[10], 0);
    EXPECT_EQ(next.levelsPlayed[10], 1);
    EXPECT_EQ(next.starsToUnlock[2], 1);
}

TEST_F(GameStatus, SaveWritesExactlyWhatTheDestroyHookWrites) {
    game::GameStatus& gs = open("StatusScene.json");
    gs.coins = 320;
    gs.heroLevels[4] = 1;
    gs.save();
    Stored saved = contents(t.prefs);
    // 41 is 7 single values (XP, XP to the next level, level, coins, last scene, last level,
    // isToLevel), 3 deck slots, 6 hero levels, 3 enemy levels, 2 tutorial and hint flags, and
    // stars and played for each of 10 levels. A new saved key changes this number and the expected
    // map of the test above.
    EXPECT_EQ(saved.size(), 41u) << "every saved key";
    EXPECT_EQ(saved["coins"], PrefsStore::Value{320});

    // Without this the keys written by save() would still be there, and the comparison would pass
    // even if the destroy hook wrote nothing.
    t.prefs.deleteAll();
    changeScene("HomeMenu");
    EXPECT_EQ(contents(t.prefs), saved);
}

TEST_F(GameStatus, LosingFocusPutsTheProgressOnDiskAtOnce) {
    game::GameStatus& gs = open("StatusScene.json");
    gs.coins = 777;
    t.world->notifyApplicationFocus(false);

    // A second store on the same path sees only what is in the file. No frame runs in between, so
    // the write has to happen within the focus call.
    engine::PrefsStore onDisk(t.prefs.path());
    onDisk.load();
    EXPECT_EQ(onDisk.getInt("coins", 0), 777) << "written to the file, not only to the store in memory";
}

TEST_F(GameStatus, AGameStatusThatNeverLoadedWritesNothingOverTheSavedProgress) {
    t.prefs.setInt("coins", 500);
    game::GameStatus& gs = open("DisabledStatus.json");
    // Both ways of saving are tried, the direct call and the destroy hook. The store must keep its
    // single key: fields that were never loaded would otherwise replace the 500 coins.
    gs.save();
    changeScene("HomeMenu");
    EXPECT_EQ(contents(t.prefs), (Stored{{"coins", 500}}));
}

TEST_F(GameStatus, ItsStartHookRunsBeforeEveryOtherStartHookOfItsScene) {
    open("StatusScene.json");
    // Readers before it in the scene, on its own entity before it, below it and after it.
    EXPECT_EQ(StatusReader::seen(), (std::vector<float>{3000, 3000, 3000, 3000}));
}

TEST_F(GameStatus, LevelUpCheckGainsAtMostOneLevelAndCarriesTheSurplus) {
    // Reaching the threshold exactly is enough: 3000 of 3000 gains a level with 0 left over. 9000
    // of 3000 leaves 6000 at level 4, which is above the new threshold of 4000, yet the second
    // level has to wait for another call.
    struct Case {
        float xp;
        float xpToNext;
        bool gained;
        float xpAfter;
        int levelAfter;
        float xpToNextAfter;
    } cases[] = {
        {3500, 3000, true, 500, 4, 4000},  {3000, 3000, true, 0, 4, 4000},
        {2999, 3000, false, 2999, 3, 3000}, {9000, 3000, true, 6000, 4, 4000},
    };
    for (const Case& c : cases) {
        game::GameStatus gs;
        gs.xpLevel = 3;
        gs.currentXP = c.xp;
        gs.xpToNextLevel = c.xpToNext;
        EXPECT_EQ(gs.LevelUpCheck(), c.gained) << c.xp;
        EXPECT_EQ(gs.currentXP, c.xpAfter) << c.xp;
        EXPECT_EQ(gs.xpLevel, c.levelAfter) << c.xp;
        EXPECT_EQ(gs.xpToNextLevel, c.xpToNextAfter) << c.xp;
    }
}

TEST_F(GameStatus, ResetGameStatusDataPutsProgressBackWith400CoinsAndLoadsTheChosenScene) {
    struct Case {
        bool button;
        const char* scene;
    } cases[] = {{true, "OpeningScene"}, {false, "HomeMenu"}};
    for (const Case& c : cases) {
        t.prefs.deleteAll();
        // All set to 1 beforehand, so a 0 afterwards was written by the reset.
        for (const char* key : {"FinishedTutorial", "FinishedMenuTutorial", "tutorialPlayed", "sweetsHintShown", "playedlevel1"})
            t.prefs.setInt(key, 1);
        t.prefs.setInt("coins", 999);
        t.prefs.setInt("xpLevel", 7);
        t.prefs.setInt("starslevel1", 3);
        t.prefs.setInt("Hero_3_Level", 2);
        t.prefs.setInt("Hero_100_Level", 4);
        open("StatusScene.json");

        resetThroughItsControl("ResetGameStatusData", c.button);
        // The default of -1 tells a stored 0 from a key that is absent.
        EXPECT_EQ(t.prefs.getInt("FinishedTutorial", -1), 0) << "the tutorial flags go to the store at once";
        EXPECT_EQ(t.prefs.getInt("FinishedMenuTutorial", -1), 0);
        EXPECT_EQ(t.prefs.getInt("coins"), 999) << "the fields reach the store when the scene ends";

        // One frame only: at its end the old scene saves the reset fields. In a second frame the
        // next scene's start hook would load them and could write to the store itself.
        t.run(1);
        EXPECT_EQ(t.world->scenes().activeName(), c.scene);
        Stored stored = contents(t.prefs);
        // A reset is not a first start: XP is 3 instead of 0, and the deck is heroes 0, 1, 2
        // instead of 1, 2, 3. With hero 3 out of the deck its level can stay 0. The 0 for
        // xpToNextLevel lasts until the next load computes it from the level. Only the keys listed
        // here are compared.
        Stored expected{{"coins", 400},        {"xpLevel", 3},          {"currentXP", 3.0f},  {"xpToNextLevel", 0.0f},
                        {"lastScene", "HomeMenu"}, {"lastLevelCosen", 1}, {"isToLevel", 0},     {"player1", 0},
                        {"player2", 1},        {"player3", 2},          {"starslevel1", 0},   {"playedlevel1", 0},
                        {"Hero_0_Level", 1},   {"Hero_3_Level", 0},     {"tutorialPlayed", 0},
                        {"sweetsHintShown", 0}, {"Hero_100_Level", 4}};  // enemy levels are not progress
        for (const auto& [key, value] : expected) EXPECT_EQ(stored[key], value) << key << ", button " << c.button;
    }
}

TEST_F(GameStatus, TheOpeningSceneResetGives200CoinsStaysAndLeavesWhatIsNotProgress) {
    game::GameStatus& gs = open("StatusScene.json");
    gs.coins = 900;
    gs.starsInLevels = {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
    gs.levelsPlayed = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0};
    gs.enemyLevels = {2, 2, 2, 5, 5, 5};
    gs.starsToUnlock[4] = 9;
    gs.heroLevels = {3, 3, 3, 3, 3, 3};

    resetThroughItsControl("ResetGameStatusDataOpenScene", {});
    // Gives a scene change, had the reset asked for one, the frame it needs to happen.
    t.run(1);

    EXPECT_EQ(t.world->scenes().activeName(), "StatusScene");
    EXPECT_FALSE(t.world->scenes().loadPending());
    EXPECT_EQ(gs.coins, 200);
    EXPECT_EQ(gs.xpLevel, 3);
    EXPECT_EQ(gs.currentXP, 3.0f);
    EXPECT_EQ(gs.xpToNextLevel, 0);
    EXPECT_EQ(gs.deckPlayers, (std::array<int, 3>{0, 1, 2}));
    EXPECT_EQ(gs.heroLevels, (std::array<int, 6>{1, 1, 1, 0, 0, 0}));
    // Only the ten levels are cleared. The last entry keeps the 3 set above, and the last entry of
    // levelsPlayed keeps its 0 where a first start would have 1.
    EXPECT_EQ(gs.starsInLevels, (std::array<int, 11>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}));
    EXPECT_EQ(gs.levelsPlayed, (std::array<int, 11>{}));
    EXPECT_EQ(gs.enemyLevels, (std::array<int, 6>{2, 2, 2, 5, 5, 5}));
    EXPECT_EQ(gs.starsToUnlock[4], 9);
}

TEST_F(GameStatus, AResetWithoutAGameStatusLogsAndStillClearsTheTutorialFlags) {
    t.prefs.setInt("FinishedTutorial", 1);
    auto& reset = t.world->createEntity("Reset").addComponent<ResetGameStatus>();
    t.run(1);
    // Captured from here on, after the first frame, so that the messages searched are those of the
    // reset call.
    engine::LogCapture log;
    reset.ResetGameStatusDataOpenScene();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "ResetGameStatus on Reset: no game status to reset")) << log.joined();
    EXPECT_EQ(t.prefs.getInt("FinishedTutorial", -1), 0);
}

// The empty store's deck holds hero 3, which the saved levels call not bought.
TEST_F(GameStatus, AHeroInTheDeckIsOwnedAtLevelOneAtLeastAndAnOlderStoreIsPutRightAtOnce) {
    // An absent key loads as 1 and stays absent; 0 and -2 load as 1 and are overwritten with 1; 3
    // is above the minimum and is left alone.
    const struct {
        const char* saved;  // Hero_3_Level as the store holds it
        std::optional<int> stored;
        int loaded;
        std::optional<int> storedAfterLoad;  // before any save
    } cases[] = {{"absent", {}, 1, {}}, {"0", 0, 1, 1}, {"-2", -2, 1, 1}, {"3", 3, 3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        testing_support::TestWorld w;
        if (c.stored) w.prefs.setInt("Hero_3_Level", *c.stored);
        w.prefs.setInt("Hero_4_Level", 0);
        w.world->scenes().loadNow(kScenes + "NextScene.json");
        // The scene is still running when the store is read below, so a changed value comes from
        // the load and not from the save at the scene's end.
        w.run(1);
        game::GameStatus& gs = *w.world->findComponent<game::GameStatus>();
        EXPECT_EQ(gs.heroLevels[3], c.loaded);
        EXPECT_EQ(gs.heroLevels[4], 0) << "a hero outside the deck keeps its level";
        EXPECT_EQ(w.prefs.hasKey("Hero_3_Level"), c.storedAfterLoad.has_value());
        if (c.storedAfterLoad) {
            EXPECT_EQ(w.prefs.getInt("Hero_3_Level"), *c.storedAfterLoad) << "the battle's units read it from the store";
        }
    }
}
