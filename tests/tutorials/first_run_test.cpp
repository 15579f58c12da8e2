// A new player's first run, by taps alone, from an empty store: the opening
// scene, the three tutorial battles, the tutorial home menu and collection,
// the real collection and into level 1. A screenshot of each scene on the
// way; the same taps played by the executable give the same store.
// ST_RECORD_FIRST_RUN=FILE writes the taps as the input script of the
// README's run (tests/data/tutorials/first_run.jsonl).
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/presentation/presentation.h"
#include "engine/render/screenshot.h"
#include "objectives/sugar_manager.h"
#include "support/run_command.h"
#include "tutorials/tutorial_player.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::TutorialPlayer;

constexpr uint32_t kSeed = 5;
const fs::path kFirstRun = ST_TEST_DATA "/tutorials/first_run.jsonl";

testing_support::CommandResult runGame(const std::string& args) {
    return testing_support::runCommand(
        fmt::format("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy {} {} 2>&1", ST_BINARY, args));
}

nlohmann::json storeIn(const fs::path& prefs) {
    return nlohmann::json::parse(runGame("--dump-prefs --prefs " + prefs.string()).out);
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What a first run leaves in the store, whoever plays it.
void expectTutorialsDone(const nlohmann::json& store) {
    EXPECT_EQ(store["tutorialPlayed"], 1) << store.dump();
    EXPECT_EQ(store["FinishedTutorial"], 1);
    EXPECT_EQ(store["FinishedMenuTutorial"], 1);
    EXPECT_EQ(store["coins"], 0) << "the first run's 200 coins, spent on the tutorial card's upgrade";
    EXPECT_EQ(store["xpLevel"], 4);
    EXPECT_EQ(store["lastLevelCosen"], 1);
    EXPECT_EQ(store["Hero_0_Level"], 2);
    EXPECT_EQ(store["sweetsHintShown"], 1) << "level 1's first play showed its hint";
}

class FirstRun : public TutorialPlayer {
public:
    explicit FirstRun(fs::path shots) : shots_(std::move(shots)) {
        presentation.openOffscreen(540, 960);
        world.random().reseed(kSeed);
    }

    // Waits for the scene, then keeps a picture of its first moments.
    bool arriveAt(const std::string& scene, double seconds) {
        if (!runUntil([&] { return activeScene() == scene; }, seconds)) {
            ADD_FAILURE() << "still in " << activeScene() << ", not in " << scene;
            return false;
        }
        t.run(20);
        fs::path shot = shots_ / (scene + ".png");
        engine::Image picture = presentation.capture();
        std::set<uint32_t> colours;
        for (engine::Rgba8 p : picture.pixels) colours.insert(uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b);
        EXPECT_GT(colours.size(), 50u) << scene << " is drawn (" << shot.string() << ")";
        EXPECT_TRUE(presentation.captureTo(shot.string())) << shot.string();
        return true;
    }

private:
    fs::path shots_;
};

}  // namespace

TEST(FirstRun, ANewPlayerIsLedByTapsFromTheOpeningSceneThroughEveryTutorialIntoLevelOne) {
    TempDir dir;
    const char* keep = std::getenv("ST_FIRST_RUN_SHOTS");
    FirstRun run(keep ? fs::path(keep) : dir.path());
    engine::LogCapture log;
    run.open("OpeningScene");

    ASSERT_TRUE(run.arriveAt("Tutorial1.1", 4));
    run.tapUnit("Hero");
    run.tapWorld(run.at("Goal").position().xy());
    ASSERT_TRUE(run.runUntil([&] { return run.shown("HeroTurn/Sweet"); }, 5));
    run.tapWorld(run.at("HeroTurn/Sweet").position().xy());
    // The enemy takes its sweet; the next tap goes on.
    const game::SugarManager& sugar = *run.world.findComponent<game::SugarManager>();
    ASSERT_TRUE(run.runUntil([&] { return sugar.windMill < 0; }, 10));
    run.tapUnit("Hero");

    ASSERT_TRUE(run.arriveAt("Tutorial2", 6));
    run.tapUnit("Hero");
    for (const char* carrot : {"Carrot2", "Carrot1", "Carrot3"}) ASSERT_TRUE(run.defeat(carrot, 15)) << carrot;

    ASSERT_TRUE(run.arriveAt("Tutorial3.1", 3));
    run.tapControl("BattleManager/UIManager/HeroIcon 2");
    run.tapWorld({1.2f, -2.2f});
    ASSERT_TRUE(run.runUntil([&] { return run.shown("Part3"); }, 5));
    run.tapWorld({1.2f, 0.5f});
    ASSERT_TRUE(run.runUntil([&] { return !run.shown("Part3/FinishRibbon"); }, 5));
    ASSERT_TRUE(run.defeatTheGuards());

    ASSERT_TRUE(run.arriveAt("TutorialHomeMenu", 3));
    run.tap("Menu/Level1");
    ASSERT_TRUE(run.arriveAt("TutorialChooseHeroes", 1));
    run.tap("Screen/Card0/Portrait");
    run.tap("Screen/Card0/InfoButton");
    run.tap("Screen/Card0/InfoPanel");
    run.tap("Screen/Card0/UpgradeButton");

    ASSERT_TRUE(run.arriveAt("ChooseHeroes", 1));
    run.tap("Screen/GoButton");
    ASSERT_TRUE(run.arriveAt("Level1", 1));
    EXPECT_EQ(log.errorCount(), 0u) << log.joined();
    nlohmann::json store = run.t.prefs.toJson();
    expectTutorialsDone(store);

    if (const char* record = std::getenv("ST_RECORD_FIRST_RUN")) std::ofstream(record) << run.script;
    fs::path input = dir.write("taps.jsonl", run.script);
    fs::path prefs = dir.path() / "prefs.json";
    fs::path logFile = dir.path() / "log.txt";
    auto played = runGame(fmt::format("--headless --seed {} --input {} --prefs {} --log {} --frames {} --report -",
                                      kSeed, input.string(), prefs.string(), logFile.string(),
                                      run.world.clock().frameCount()));
    ASSERT_EQ(played.status, 0) << played.out;
    EXPECT_EQ(nlohmann::json::parse(played.out)["scene"], "Level1");
    EXPECT_EQ(readFile(logFile).find("error:"), std::string::npos) << readFile(logFile);
    expectTutorialsDone(storeIn(prefs));
}

// The run the README shows: the committed taps from an empty store. A change
// to the tutorials may make the taps miss; record them again with
// ST_RECORD_FIRST_RUN (see the test above).
TEST(FirstRun, TheReadmesRunLeadsAnEmptyStoreThroughTheTutorialsIntoLevelOne) {
    TempDir dir;
    fs::path prefs = dir.path() / "prefs.json";
    auto played = runGame(fmt::format("--headless --seed {} --input {} --prefs {} --seconds 40 --report -", kSeed,
                                      kFirstRun.string(), prefs.string()));
    ASSERT_EQ(played.status, 0) << played.out;
    EXPECT_EQ(nlohmann::json::parse(played.out)["scene"], "Level1");
    expectTutorialsDone(storeIn(prefs));
}
