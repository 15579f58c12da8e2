// The game started as a player starts it: every scene of the build list
// runs, the opening scene leads into the home menu, a level button, the
// collection's go control and a battle won by taps lead back home with the
// level won; the same taps played by the executable give the same store.
// And a purchase in the collection survives the game being killed at once.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "engine/data/prefs_store.h"
#include "engine/data/scene_manager.h"
#include "engine/ui/ui_image.h"
#include "objectives/end_game.h"
#include "play/battle_play.h"
#include "play/game_process.h"
#include "play/pickup_player.h"
#include "progress/level_selection.h"
#include "progress/menu_screen.h"
#include "support/run_command.h"

namespace {

namespace fs = std::filesystem;
using testing_support::MenuScreen;
using testing_support::TempDir;

constexpr uint32_t kSeed = 11;
constexpr double kLongestBattle = 200;  // seconds of real time; the countdown ends a battle at 1:45 of game time

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

testing_support::CommandResult runGame(const std::string& args) {
    return testing_support::runCommand(
        fmt::format("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy {} {} 2>&1", ST_BINARY, args));
}

nlohmann::json storeIn(const fs::path& prefs) {
    return nlohmann::json::parse(runGame("--dump-prefs --prefs " + prefs.string()).out);
}

const fs::path kTutorialsDone = ST_TEST_DATA "/progress/tutorials_done.json";

// The store of a player who has been through the tutorials, with the first three heroes.
void tutorialsDone(engine::PrefsStore& store) {
    engine::PrefsStore done(kTutorialsDone.string());
    done.load();
    const nlohmann::json values = done.toJson();
    for (const auto& [key, value] : values.items()) store.setInt(key, value.get<int>());
}

}  // namespace

TEST(FrontDoor, EverySceneOfTheBuildListRunsTenSecondsWithoutAnError) {
    MenuScreen screen;  // for the build list
    const int count = screen.world.scenes().sceneCount();
    ASSERT_EQ(count, 18);
    for (int index = 0; index < count; ++index) {
        SCOPED_TRACE(screen.world.scenes().nameAt(index));
        TempDir dir;
        fs::path log = dir.path() / "log.txt";
        auto run = runGame(fmt::format("--headless --scene {} --seconds 10 --seed 3 --log {} --prefs {} --report -",
                                       index, log.string(), (dir.path() / "prefs.json").string()));
        ASSERT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(readFile(log).find("error:"), std::string::npos) << readFile(log);
    }
}

TEST(FrontDoor, EveryLevelSceneIsABattleThatEnds) {
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE(level);
        MenuScreen screen;
        play::Battle battle(screen.world, {.seed = kSeed, .scene = fmt::format("Level{}", level), .giveUpAfter = 150});
        while (!battle.over()) battle.playFrame();
        EXPECT_NE(battle.result().outcome, game::MatchOutcome::None);
    }
}

// From the opening scene of a player whose tutorials are done, by taps only:
// level 1, go, a battle won by sending heroes onto the sugar, the end
// panel's menu control. ST_RECORD_FIRST_WIN=FILE writes the taps as the
// input script of the README's run (tests/data/progress/first_win.jsonl).
TEST(FrontDoor, TapsFromTheHomeMenuThroughTheCollectionToAWonLevelOneAndBackAndTheCommandLinePlaysThemAlike) {
    MenuScreen screen;
    tutorialsDone(screen.t.prefs);
    TempDir dir;
    fs::path prefs = dir.path() / "prefs.json";
    fs::copy_file(kTutorialsDone, prefs);
    screen.world.random().reseed(kSeed);
    screen.open("OpeningScene");
    screen.t.runSeconds(3.1);
    ASSERT_EQ(screen.activeScene(), "HomeMenu");

    screen.tap("Menu/Level1");
    ASSERT_EQ(screen.activeScene(), "ChooseHeroes");
    ASSERT_TRUE(screen.shown("Screen/GoButton"));
    screen.tap("Screen/GoButton");
    ASSERT_EQ(screen.activeScene(), "Level1");

    const std::string menuTaps = screen.script;
    play::PickupPlayer player;
    game::EndGame* end = game::EndGame::findIn(screen.world);
    ASSERT_TRUE(end);
    const double giveUp = screen.world.clock().realTime() + kLongestBattle;
    while (end->outcome() == game::MatchOutcome::None && screen.world.clock().realTime() < giveUp) {
        player.play(screen.world);
        screen.t.run(1);
    }
    ASSERT_EQ(end->outcome(), game::MatchOutcome::Won);
    const int stars = end->stars();
    screen.t.run(30);  // the player looks at the panel
    const size_t before = screen.script.size();
    screen.tap("EndPanel/Content/MenuButton");
    ASSERT_EQ(screen.activeScene(), "HomeMenu");

    EXPECT_EQ(screen.at("Menu/Level1").getComponent<engine::UIImage>()->color,
              (engine::Color{221 / 255.0f, 163 / 255.0f, 32 / 255.0f, 1}));
    for (int mark = 1; mark <= 3; ++mark)
        EXPECT_EQ(screen.shown(fmt::format("Menu/Level1/StarMarks/Mark{}", mark)), mark > stars) << mark;
    EXPECT_TRUE(screen.at("Menu/Level2").getComponent<game::LevelSelection>()->unlocked);
    EXPECT_FALSE(screen.shown("Menu/Level2/Padlock"));
    EXPECT_TRUE(screen.shown("Menu/Level3/Padlock"));
    const int reward = std::array{100, 150, 200}[stars - 1];  // Level1's data
    EXPECT_EQ(screen.t.prefs.getInt("coins"), reward);
    EXPECT_EQ(screen.text("Menu/Board/Coins/Value"), std::to_string(reward));
    EXPECT_EQ(screen.t.prefs.getInt("playedlevel1"), 1);
    EXPECT_EQ(screen.t.prefs.getInt("starslevel1"), stars);

    std::string taps = menuTaps + player.script() + screen.script.substr(before);
    if (const char* record = std::getenv("ST_RECORD_FIRST_WIN")) std::ofstream(record) << taps;
    fs::path input = dir.write("taps.jsonl", taps);
    fs::path log = dir.path() / "log.txt";
    auto run = runGame(fmt::format("--headless --seed {} --input {} --prefs {} --log {} --frames {} --report -", kSeed,
                                   input.string(), prefs.string(), log.string(), screen.world.clock().frameCount()));
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(nlohmann::json::parse(run.out)["scene"], "HomeMenu");
    EXPECT_EQ(readFile(log).find("error:"), std::string::npos) << readFile(log);
    nlohmann::json store = storeIn(prefs);
    EXPECT_EQ(store["coins"], reward) << store.dump();
    EXPECT_EQ(store["playedlevel1"], 1);
    EXPECT_EQ(store["starslevel1"], stars);
}

// The run the README shows: the committed taps from a store whose tutorials
// are done. A change to the battles may make the taps miss; record them again
// with ST_RECORD_FIRST_WIN (see the test above).
TEST(FrontDoor, TheReadmesRunWinsLevelOneFromTheOpeningScene) {
    TempDir dir;
    fs::path prefs = dir.path() / "prefs.json";
    fs::copy_file(kTutorialsDone, prefs);
    auto run = runGame(fmt::format("--headless --seed {} --input {} --prefs {} --seconds 60 --report -", kSeed,
                                   ST_TEST_DATA "/progress/first_win.jsonl", prefs.string()));
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(nlohmann::json::parse(run.out)["scene"], "HomeMenu");
    nlohmann::json store = storeIn(prefs);
    EXPECT_EQ(store["playedlevel1"], 1) << store.dump();
    EXPECT_GE(store["starslevel1"], 1);
    EXPECT_GE(store["coins"], 100);
}

TEST(FrontDoor, APurchaseSurvivesTheGameBeingKilledRightAfterIt) {
    TempDir dir;
    fs::path prefs = dir.path() / "prefs.json";
    {
        engine::PrefsStore store(prefs.string());
        store.load();
        tutorialsDone(store);
        store.setInt("Hero_3_Level", 0);
        store.setInt("coins", 300);  // hero 3's price
        ASSERT_TRUE(store.save());
    }
    MenuScreen screen;  // where the buy control is
    tutorialsDone(screen.t.prefs);
    screen.t.prefs.setInt("Hero_3_Level", 0);
    screen.open("ChooseHeroes");
    engine::Vec2 buy = screen.screenPointOf(screen.at("Screen/Card3/BuyButton"));
    fs::path input = dir.write("buy.jsonl", fmt::format(R"({{"frame": 5, "pointer": "tap", "x": {}, "y": {}}})", buy.x, buy.y));

    // No end of its own: only the kill ends it, so only a save made while it ran counts.
    play::GameProcess game({"--headless", "--scene", "ChooseHeroes", "--input", input.string(), "--prefs", prefs.string()},
                           (dir.path() / "output.txt").string());
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool saved = false;
    while (!saved && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        engine::PrefsStore onDisk(prefs.string());
        onDisk.load();
        saved = onDisk.getInt("Hero_3_Level", 0) == 1;
    }
    game.signal(SIGKILL);
    ASSERT_EQ(game.wait(), -SIGKILL) << readFile(dir.path() / "output.txt");
    ASSERT_TRUE(saved) << "the purchase never reached the disk while the game ran";
    nlohmann::json store = storeIn(prefs);
    EXPECT_EQ(store["Hero_3_Level"], 1);
    EXPECT_EQ(store["coins"], 0);
    EXPECT_EQ(store["xpLevel"], 4);
}
