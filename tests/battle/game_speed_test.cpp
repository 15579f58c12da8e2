// The battle HUD's 2x control in Level1: it only works while the battle
// runs, and a pause, the end of the battle and a scene change each bring
// the normal speed back; the same battle played at 1x and at 2x by the
// executable's main loop ends alike in game time in half the frames.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/application.h"
#include "battle/game_speed.h"
#include "engine/core/engine_system.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "objectives/end_game.h"
#include "objectives/sugar_manager.h"
#include "progress/menu_screen.h"
#include "support/test_world.h"

namespace {

using testing_support::MenuScreen;

constexpr const char* kSpeed = "PauseMenu/SpeedButton";

// Level1 opened in a test world, its deck set.
struct Level1Screen {
    Level1Screen() {
        screen.t.prefs.setInt("player1", 0), screen.t.prefs.setInt("player2", 1), screen.t.prefs.setInt("player3", 2);
        screen.open("Level1");
    }
    float timeScale() const { return screen.world.clock().timeScale(); }
    std::string label() const { return screen.text(std::string(kSpeed) + "/Label"); }
    void pastTheCountdown() { screen.t.runSeconds(3.5); }
    MenuScreen screen;
};

struct Level1 : Level1Screen, ::testing::Test {};

// Notes the frame and the game clock at which the end panel first shows.
struct EndSeen {
    uint64_t frame = 0;
    double gameClock = 0;
};

class EndWatch : public engine::EngineSystem {
public:
    explicit EndWatch(EndSeen& seen) : seen_(seen) {}
    void onEndOfFrame(engine::World& world) override {
        game::EndGame* end = game::EndGame::findIn(world);
        if (seen_.frame || !end || !end->entity().activeInHierarchy()) return;
        seen_.frame = world.clock().frameCount();
        seen_.gameClock = world.clock().gameClock();
    }

private:
    EndSeen& seen_;
};

struct Played {
    nlohmann::json report;
    EndSeen end;
};

// Level1 through the executable's main loop, headless, with `input`.
Played playLevel1(const std::string& input, const testing_support::TempDir& dir) {
    app::Options options;
    options.headless = true;
    options.scene = "Level1";
    options.seed = 5;
    options.seconds = 150;
    options.prefsPath = (dir.path() / "prefs.json").string();
    options.inputPath = dir.write("input.jsonl", input).string();
    options.reportPath = (dir.path() / "report.json").string();
    Played played;
    int status = app::run(options, [&](engine::World& world) {
        world.addOwnedSystem(std::make_unique<EndWatch>(played.end));
    });
    EXPECT_EQ(status, 0);
    std::ifstream report(options.reportPath);
    played.report = nlohmann::json::parse(report);
    return played;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST_F(Level1, TheControlDoublesTheSpeedOnlyWhileTheBattleRunsAndTapsBackToNormal) {
    EXPECT_EQ(label(), "1x");
    screen.tapAt(screen.screenPointOf(screen.at(kSpeed)));  // through the countdown's cover, were it not there
    screen.world.findComponent<game::GameSpeed>()->ToggleSpeed();
    EXPECT_EQ(timeScale(), 0.0f) << "the start countdown holds the clock";
    EXPECT_EQ(label(), "1x");
    pastTheCountdown();
    screen.tap(kSpeed);
    EXPECT_EQ(timeScale(), game::GameSpeed::kFastTimeScale);
    EXPECT_EQ(label(), "2x");
    screen.tap(kSpeed);
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(label(), "1x");
}

TEST_F(Level1, APauseTheEndOfTheBattleAndASceneChangeEachBringTheNormalSpeedBack) {
    const struct {
        const char* what;
        void (*act)(MenuScreen&);
        float timeScaleAfter;
    } cases[] = {
        {"a pause, then Resume",
         [](MenuScreen& s) {
             s.tap("PauseMenu/PauseButton");
             EXPECT_EQ(s.world.clock().timeScale(), 0.0f);
             s.tap("PauseMenu/Menu/ResumeButton");
         },
         1},
        {"the end of the battle",
         [](MenuScreen& s) {
             s.world.findComponent<game::SugarManager>()->OnScoreChange.raise(100);
             s.t.run(2);
             ASSERT_TRUE(game::EndGame::findIn(s.world)->entity().activeInHierarchy());
         },
         0},
        {"an interruption (the focus lost)",
         [](MenuScreen& s) {
             s.world.notifyApplicationFocus(false);
             s.t.run(1);
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MenuScreen& s = screen;
        s.open("Level1");
        pastTheCountdown();
        s.tap(kSpeed);
        ASSERT_EQ(timeScale(), game::GameSpeed::kFastTimeScale);
        c.act(s);
        s.t.run(1);
        EXPECT_EQ(timeScale(), c.timeScaleAfter);
        EXPECT_EQ(label(), "1x");
    }
    screen.open("Level1");
    pastTheCountdown();
    screen.tap(kSpeed);
    screen.world.scenes().loadNow("HomeMenu");
    EXPECT_EQ(timeScale(), 1.0f) << "a scene left at 2x";
}

// The script's taps are due at game times, so they mean the same at both
// speeds; the tap on the control comes half a second into the battle.
TEST(GameSpeed, TheSameBattleAt2xEndsAlikeInGameTimeInHalfTheFrames) {
    const std::string orders = readFile(ST_TEST_DATA "/robustness/player.jsonl");
    std::string fast;
    {
        Level1Screen level;
        engine::Vec2 control = level.screen.screenPointOf(level.screen.at(kSpeed));
        fast = fmt::format("{{\"time\": 0.5, \"pointer\": \"tap\", \"x\": {}, \"y\": {}}}\n", control.x, control.y);
        fast += orders;
    }
    testing_support::TempDir normalDir, fastDir;
    Played normal = playLevel1(orders, normalDir);
    Played doubled = playLevel1(fast, fastDir);
    ASSERT_GT(normal.end.frame, 0u) << "the battle at 1x ends";
    ASSERT_GT(doubled.end.frame, 0u) << "the battle at 2x ends";

    const nlohmann::json& a = normal.report["battle"];
    const nlohmann::json& b = doubled.report["battle"];
    EXPECT_NE(a["outcome"], "none");
    EXPECT_EQ(a["outcome"], b["outcome"]);
    EXPECT_EQ(a["stars"], b["stars"]);
    EXPECT_EQ(a["seconds_left"], b["seconds_left"]);
    // A tick of the countdown is a second of game time and then a frame
    // (to the next frame hook), a 60th of a second of game time at 1x and a
    // 30th at 2x: 105 ticks make the 2x battle 105 / 60 s longer.
    EXPECT_EQ(a["seconds_left"], 0) << "the battle runs to the end of its countdown";
    EXPECT_NEAR(doubled.end.gameClock - normal.end.gameClock, 105.0 / 60.0, 0.05);

    // Both count down three seconds of real time (180 frames) before play.
    constexpr double kCountdownFrames = 180;
    double normalPlay = static_cast<double>(normal.end.frame) - kCountdownFrames;
    double fastPlay = static_cast<double>(doubled.end.frame) - kCountdownFrames;
    EXPECT_NEAR(fastPlay / normalPlay, 0.5, 0.03)
        << normal.end.frame << " frames at 1x, " << doubled.end.frame << " at 2x";
}
