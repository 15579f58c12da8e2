// The end of a battle on a real scene (tests/data/matchend/MatchEnd.json, with
// the end panel and the countdown of assets/templates/ui/): who won, the
// stars, the coins, what reaches the preference store and when.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "objectives/button_check.h"
#include "objectives/end_game.h"
#include "objectives/level_data.h"
#include "objectives/sugar_manager.h"
#include "objectives/timer_countdown.h"
#include "progress/game_status.h"
#include "engine/data/assets.h"
#include "engine/core/entity.h"
#include "engine/data/fields.h"
#include "engine/core/log.h"
#include "engine/data/registry.h"
#include "engine/data/scene_manager.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "engine/core/world.h"
#include "progress/game_status.h"
#include "support/test_world.h"

using game::MatchOutcome;

namespace {

// Stands in for the battle manager: holds the score the panel reads.
struct ScoreStub : engine::Component, game::GameScoreSource {
    // Both ending helpers write this before the panel goes active, so the result is worked out
    // from the new value.
    float score = 0;
    float currentGameScore() const override { return score; }
};

// Passed to the TestWorld below, so that the scene file can name a "ScoreStub" component; no test
// adds one in code.
void registerStub(engine::Registry& registry) { registry.component<ScoreStub>("ScoreStub"); }

// Kept apart from the gtest fixture so that the table test can build a new one for each row, with
// its own world and preference store. Tests may write preferences before open(), which then loads
// the scene on top of them.
struct Battle {
    // Opens the battle as the level button of level 1 would have left the store.
    void open() {
        t.prefs.setInt("lastLevelCosen", 1);
        t.world->scenes().readBuildList();
        t.world->scenes().loadNow(ST_TEST_DATA "/matchend/MatchEnd.json");
        t.run(1);
    }
    // The way the countdown ends a battle: its own frame hook at 0 seconds.
    void endOnTime(float score) {
        // The score has to stand before the frames run, because the countdown activates the panel
        // inside them. That detour is given two frames; endOnScore activates the panel itself and
        // runs one.
        stub().score = score;
        timer().secondsLeft = 0;
        t.run(2);
    }
    // The way the battle manager ends it: activating the panel with time left.
    void endOnScore(float score, int secondsLeft) {
        stub().score = score;
        // Callers pass a value above zero, so that the panel's activation here is what ends the
        // battle and not the countdown.
        timer().secondsLeft = secondsLeft;
        panel().setActive(true);
        t.run(1);
    }
    // Dereferenced unchecked: it needs a loaded battle scene whose stub still exists. Once a test
    // has destroyed the stub, endOnTime and endOnScore can no longer be used.
    ScoreStub& stub() { return *t.world->findComponent<ScoreStub>(); }
    game::TimerCountdown& timer() { return *t.world->findComponent<game::TimerCountdown>(); }
    engine::Entity& panel() {
        game::EndGame* end = game::EndGame::findIn(*t.world);
        if (!end) throw std::runtime_error("no end panel");
        return end->entity();
    }
    game::EndGame& endGame() { return *panel().getComponent<game::EndGame>(); }
    // Asks for the state in the hierarchy, so a child counts as hidden when its parent is
    // inactive, even if its own flag is on. The path must exist, as the result of childByName is
    // not checked.
    bool shown(const std::string& path) { return panel().childByName(path)->activeInHierarchy(); }
    nlohmann::json stored() const { return t.prefs.toJson(); }

    testing_support::TestWorld t{ST_ASSETS_DIR, registerStub};
};

struct MatchEnd : ::testing::Test, Battle {};

}  // namespace

TEST(MatchEndTable, TheScoreDecidesTheOutcomeTheStarsAndTheCoins) {
    struct Case {
        float score;
        int secondsLeft;
        MatchOutcome outcome;
        int stars;
        int coins;
    };
    // The rows sit on both sides of each limit: 74.9 still gives one star and 75 two, 89.99 still
    // two and 90 three, so scores are not rounded up. A score of -0.5 is still a win with one
    // star, while -5 is a loss. One, two and three stars pay 100, 150 and 200 coins.
    const Case cases[] = {
        {0, 0, MatchOutcome::Won, 1, 100},     {-5, 0, MatchOutcome::Lost, 0, 0},
        {100, 40, MatchOutcome::Won, 3, 200},  {-100, 60, MatchOutcome::Lost, 0, 0},
        {74, 0, MatchOutcome::Won, 1, 100},    {75, 0, MatchOutcome::Won, 2, 150},
        {89, 0, MatchOutcome::Won, 2, 150},    {90, 0, MatchOutcome::Won, 3, 200},
        {74.9f, 0, MatchOutcome::Won, 1, 100}, {-0.5f, 0, MatchOutcome::Won, 1, 100},
        {89.99f, 0, MatchOutcome::Won, 2, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("score " + std::to_string(c.score) + ", " + std::to_string(c.secondsLeft) + " s left");
        Battle b;
        b.open();
        // Taken after open(), which itself writes lastLevelCosen; a loss is later compared with
        // the whole store as it was at this point.
        const nlohmann::json before = b.stored();
        // Rows with 0 seconds end through the countdown, the others through direct activation, so
        // the table covers both ways into the panel.
        c.secondsLeft == 0 ? b.endOnTime(c.score) : b.endOnScore(c.score, c.secondsLeft);
        auto& t = b.t;

        EXPECT_EQ(b.endGame().outcome(), c.outcome);
        EXPECT_EQ(b.endGame().stars(), c.stars);
        EXPECT_EQ(t.world->clock().timeScale(), 0.0f) << "the panel freezes the game";
        bool won = c.outcome == MatchOutcome::Won;
        EXPECT_TRUE(b.shown("Content"));
        EXPECT_EQ(b.shown("Content/WonTitle"), won);
        EXPECT_EQ(b.shown("Content/LostTitle"), !won);
        EXPECT_EQ(b.shown("Content/WonMes"), won);
        EXPECT_EQ(b.shown("Content/LostMes"), !won);
        for (const char* caption : {"YouGot", "YouGotCoin", "YouGotXp", "CoinsDisplay", "XpDisplay"})
            EXPECT_EQ(b.shown(std::string("Content/") + caption), won) << caption;
        // Two stars, for example, show GoldStar1 and GoldStar2 and hide GoldStar3; a loss has 0
        // and hides them all.
        for (int star = 1; star <= 3; ++star)
            EXPECT_EQ(b.shown("Content/Stars/GoldStar" + std::to_string(star)), star <= c.stars) << "star " << star;
        if (won) {
            EXPECT_EQ(b.panel().childByName("Content/CoinsDisplay")->getComponent<engine::UIText>()->text,
                      std::to_string(c.coins));
            // Saved at once, before the scene ends: a kill on the panel keeps the win.
            EXPECT_EQ(t.prefs.getInt("coins", -1), c.coins);
            // The default of -1 tells a key that was never written from a stored 0.
            EXPECT_EQ(t.prefs.getInt("playedlevel1", -1), 1);
            EXPECT_EQ(t.prefs.getInt("starslevel1", -1), c.stars);
        } else {
            EXPECT_EQ(b.stored(), before) << "a loss writes nothing";
            // The status in memory is checked as well as the store, since its values are saved
            // when the battle scene ends. Its arrays count from 0, so level 1 is entry 0.
            EXPECT_EQ(t.world->findComponent<game::GameStatus>()->coins, 0);
            EXPECT_EQ(t.world->findComponent<game::GameStatus>()->levelsPlayed[0], 0);
        }
    }
}

TEST_F(MatchEnd, ASecondTriggerChangesNothing) {
    open();
    endOnScore(100, 40);
    ASSERT_EQ(endGame().outcome(), MatchOutcome::Won);
    const nlohmann::json after = stored();
    const int coins = t.world->findComponent<game::GameStatus>()->coins;

    // A score of -100 would turn the win into a loss if the panel worked out its result a second
    // time.
    stub().score = -100;
    timer().secondsLeft = 0;  // the countdown now activates the panel in every frame
    // The first ending froze the clock. Restoring it and switching the panel off lets the
    // countdown run again and makes the next activation a real one.
    t.world->clock().setTimeScale(1);
    panel().setActive(false);
    t.run(3);
    EXPECT_EQ(endGame().outcome(), MatchOutcome::Won);
    EXPECT_EQ(endGame().stars(), 3);
    EXPECT_TRUE(shown("Content/WonTitle"));
    EXPECT_FALSE(shown("Content/LostTitle"));
    EXPECT_EQ(t.world->findComponent<game::GameStatus>()->coins, coins);
    EXPECT_EQ(stored(), after);
}

TEST_F(MatchEnd, ThePanelsMenuControlGoesHomeWithTheResultKept) {
    open();
    // A score of 80 lies between 75 and 90, which gives the two stars and 150 coins expected
    // below.
    endOnTime(80);
    // The time scale is 0 here, so the wait passes although game time stands still.
    t.runSeconds(0.5);  // the panel holds taps while it appears
    panel().childByName("Content/MenuButton")->getComponent<engine::Button>()->click();
    // The change of scene needs a frame before activeName() reports the new scene.
    t.run(1);
    EXPECT_EQ(t.world->scenes().activeName(), "HomeMenu");
    EXPECT_EQ(t.prefs.getInt("starslevel1"), 2);
    EXPECT_EQ(t.prefs.getInt("coins"), 150);
}

TEST_F(MatchEnd, AReplayWonWithFewerStarsKeepsTheBestButPaysForThisWin) {
    t.prefs.setInt("starslevel1", 3);
    t.prefs.setInt("playedlevel1", 1);
    t.prefs.setInt("coins", 100);
    open();
    // A score of 10 earns one star: the stored 3 stay, and its 100 coins go on top of the 100
    // already there.
    endOnTime(10);
    EXPECT_EQ(endGame().stars(), 1);
    EXPECT_EQ(t.prefs.getInt("starslevel1"), 3);
    EXPECT_EQ(t.prefs.getInt("coins"), 100 + 100);

    // Going through the home menu makes the second battle start from what was stored. Its score of
    // 95 pays for three stars, so 200 becomes 400.
    t.world->scenes().load("HomeMenu");
    t.run(1);
    open();
    endOnTime(95);
    EXPECT_EQ(t.prefs.getInt("starslevel1"), 3);
    EXPECT_EQ(t.prefs.getInt("coins"), 200 + 200);
}

TEST_F(MatchEnd, WithoutASoundManagerTheWinIsStillRecordedAndPaid) {
    open();
    // Capturing starts after open(), so that messages from loading the scene do not enter the
    // count of exactly one.
    engine::LogCapture log;
    endOnTime(50);
    EXPECT_EQ(log.count(engine::LogLevel::Error, "No SoundManager to play the win"), 1u) << log.joined();
    EXPECT_EQ(t.prefs.getInt("coins"), 100);
    EXPECT_EQ(t.prefs.getInt("playedlevel1"), 1);
}

TEST_F(MatchEnd, WithoutTheBattleManagersScoreThePickupsScoreDecides) {
    open();
    // The timer is set by hand further down because endOnTime would look for the stub destroyed
    // here. The frame that follows lets the destruction take effect before the replacement score
    // is added.
    t.world->destroy(stub());
    t.run(1);
    engine::Entity& pickups = t.world->createEntity("SugarManager");
    pickups.setTag("SugarManager");
    engine::LogCapture log;
    pickups.addComponent<game::SugarManager>().windMill = -30;
    timer().secondsLeft = 0;
    t.run(2);
    EXPECT_EQ(endGame().outcome(), MatchOutcome::Lost);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "EndGame on EndPanel: no battle manager score; taking the pickups' score"))
        << log.joined();
}

TEST_F(MatchEnd, ALevelOutsideTheListLogsAndRecordsNoResult) {
    // The steps of open() without its stored level, which is then overwritten in memory. Level 0
    // has no entry, as level n uses entry n - 1, yet a score of 20 still pays the 100 coins of one
    // star.
    t.world->scenes().readBuildList();
    t.world->scenes().loadNow(ST_TEST_DATA "/matchend/MatchEnd.json");
    t.run(1);
    // In memory: a load puts a stored level outside the list right.
    t.world->findComponent<game::GameStatus>()->lastLevelCosen = 0;
    engine::LogCapture log;
    endOnTime(20);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "EndGame on EndPanel: level 0 has no place to record its result"))
        << log.joined();
    EXPECT_EQ(t.prefs.getInt("coins"), 100) << "the coins are still paid";
}

TEST_F(MatchEnd, TheLevelButtonRecordsItsStarsKeepingTheBestAndGoesHome) {
    open();
    auto& status = *t.world->findComponent<game::GameStatus>();
    auto& button = *t.world->findComponent<game::buttonCheck>();
    // Entry 1 belongs to level 2, hence the keys starslevel2 and playedlevel2 below, although
    // open() chose level 1: the button in the scene has a level of its own.
    status.starsInLevels[1] = 2;
    button.FinishedStars(1);
    EXPECT_EQ(status.starsInLevels[1], 2) << "the better record stays";
    EXPECT_EQ(status.levelsPlayed[1], 1);
    button.FinishedStars(3);
    EXPECT_EQ(status.starsInLevels[1], 3);
    t.run(1);
    EXPECT_EQ(t.world->scenes().activeName(), "HomeMenu");
    EXPECT_EQ(t.prefs.getInt("starslevel2"), 3) << "saved as the battle scene ends";
    EXPECT_EQ(t.prefs.getInt("playedlevel2"), 1);
}

TEST_F(MatchEnd, BackToMenuFromTheButtonErasesTheLevelsResult) {
    // Stored before open(), so there is a result to erase. The default of -1 below shows that
    // zeros are written, not that the keys are removed.
    t.prefs.setInt("starslevel2", 3);
    t.prefs.setInt("playedlevel2", 1);
    open();
    t.world->findComponent<game::buttonCheck>()->backToMenu(true);
    t.run(1);
    EXPECT_EQ(t.world->scenes().activeName(), "HomeMenu");
    EXPECT_EQ(t.prefs.getInt("starslevel2", -1), 0);
    EXPECT_EQ(t.prefs.getInt("playedlevel2", -1), 0);
}

// More stars pay more, and no level pays less than the one before it.
TEST(LevelData, EachLevelFileNamesItsLevelAndTheRewardsNeedThreeEntries) {
    testing_support::TestWorld t;
    int before = 0;
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE(level);
        auto data = std::dynamic_pointer_cast<game::LevelData>(
            t.assets.loadDataAsset("data/levels/Level" + std::to_string(level) + ".json"));
        ASSERT_TRUE(data);
        EXPECT_EQ(data->getlevelId(), level);
        EXPECT_LT(data->getCoinsReward(1), data->getCoinsReward(2));
        EXPECT_LT(data->getCoinsReward(2), data->getCoinsReward(3));
        // Equal rewards are allowed between neighbouring levels, while within a level each further
        // star must pay strictly more.
        EXPECT_GE(data->getCoinsReward(3), before);
        before = data->getCoinsReward(3);
    }
    testing_support::TempDir dir;
    dir.write("data/Short.json", R"({"type": "LevelData", "_levelId": 4, "coinsReward": [100, 200]})");
    // Uses the same registry, so that the "LevelData" type is known and loading fails over the
    // reward count alone.
    engine::Assets other(dir.path().string(), t.registry);
    try {
        other.loadDataAsset("data/Short.json");
        // FAIL returns from the test and throws nothing, so the handler below does not swallow it.
        FAIL() << "two rewards were accepted";
    } catch (const engine::LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("/coinsReward: expected an array of 3 rewards"), std::string::npos) << e.what();
    }
}
