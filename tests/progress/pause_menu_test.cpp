// The battle's start countdown and pause menu (assets/templates/ui/) in a small
// scene of tests/data/matchend/: a mover on a tween, the match countdown, and
// taps through scripted input on the default 540 x 960 screen.
#include <gtest/gtest.h>

#include <string>

#include "objectives/timer_countdown.h"
#include "engine/core/entity.h"
#include "engine/input/input_script.h"
#include "engine/core/log.h"
#include "engine/presentation/presentation.h"
#include "engine/data/scene_manager.h"
#include "engine/animation/tween.h"
#include "engine/ui/ui_element.h"
#include "engine/core/world.h"
#include "progress/pause_menu.h"
#include "support/test_world.h"

using game::PauseMenu;

namespace {

// Screen points of the controls: the pause button in the top right corner,
// the menu's buttons down the middle.
constexpr engine::Vec2 kPauseButton{495, 45};
constexpr engine::Vec2 kResume{270, 350};
constexpr engine::Vec2 kBackToMenu{270, 590};
constexpr engine::Vec2 kQuit{270, 710};
// Without the quit control the menu closes up and sits 60 pixels lower.
constexpr engine::Vec2 kResumeWithoutQuit{270, 410};

// Each test starts one frame after the scene has loaded, with the start countdown running and the
// time scale at 0. Tests that need a running battle first run 3.5 seconds to get past the
// countdown. The world and its presentation are members, so they exist before the constructor body
// uses them, though they are declared below it.
struct BattleClock : ::testing::Test {
    BattleClock() {
        t.world->scenes().readBuildList();
        t.world->scenes().loadNow(ST_TEST_DATA "/matchend/PauseScene.json");
        // Ten units in ten seconds at an even pace: the mover goes about one unit per second of
        // game time, so its x tells how much game time has passed.
        engine::Tween::moveTo(mover(), {10, 0, 0}, 10, engine::Ease::Linear, {});
        t.run(1);
    }
    // Press and release come on separate frames, and a third frame runs before the test looks at
    // the result.
    void tap(engine::Vec2 at) {
        presentation.playScript(engine::InputScript::parse(
            "{\"frame\": 1, \"pointer\": \"down\", \"x\": " + std::to_string(at.x) + ", \"y\": " + std::to_string(at.y) +
                "}\n{\"frame\": 2, \"pointer\": \"up\"}\n",
            "taps"));
        t.run(3);
    }
    // Gives the name of the very entity that is hit, not of a button above it, so a covering panel
    // shows up under its own name. Nothing hit gives an empty name.
    std::string topmostAt(engine::Vec2 at) const {
        auto hits = presentation.raycastUI(at);
        return hits.empty() ? "" : hits.front()->entity().name();
    }
    // Looked up anew at each call, so it still works after the scene is loaded again. The scene
    // must hold a "Mover", since the result is dereferenced unchecked.
    engine::Entity& mover() const { return *t.world->findByName("Mover"); }
    float moverX() const { return mover().position().x; }
    int secondsLeft() const { return t.world->findComponent<game::TimerCountdown>()->secondsLeft; }
    // Shown means found by name: the tests expect no result once the menu has closed.
    bool menuShown() const { return t.world->findByName("Menu") != nullptr; }
    float timeScale() const { return t.world->clock().timeScale(); }

    testing_support::TestWorld t;
    engine::Presentation& presentation = engine::Presentation::of(*t.world);
};

}  // namespace

TEST_F(BattleClock, NothingMovesForThreeRealSecondsAfterTheSceneLoadsThenPlayBegins) {
    const float x = moverX();
    const double clock = t.world->clock().gameClock();
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_EQ(topmostAt(kPauseButton), "Overlay") << "the countdown takes the taps meant for the field and the menu";
    // The three frames of this tap count towards the countdown as well. Together with the 2.9
    // seconds below they still fall short of its end, and the 0.1 after that crosses it.
    tap(kPauseButton);
    EXPECT_FALSE(PauseMenu::GameIsPaused(*t.world));
    t.runSeconds(2.9);
    EXPECT_EQ(moverX(), x);
    EXPECT_EQ(t.world->clock().gameClock(), clock);
    EXPECT_EQ(secondsLeft(), 105);
    EXPECT_TRUE(t.world->findByName("Overlay"));

    t.runSeconds(0.1);
    EXPECT_FALSE(t.world->findByName("Overlay")) << "the countdown display goes";
    EXPECT_EQ(timeScale(), 1.0f);
    // A little over one second of game time: the match countdown drops from 105 to 104, and the
    // mover gains about 1.1 units, which leaves room above the 0.9 asked for.
    t.runSeconds(1.1);
    EXPECT_GT(moverX(), x + 0.9f);
    EXPECT_EQ(secondsLeft(), 104);
}

TEST_F(BattleClock, PauseHoldsEverythingAndResumeGoesOnWhereItStopped) {
    t.runSeconds(3.5);
    ASSERT_EQ(topmostAt(kPauseButton), "PauseButton");
    tap(kPauseButton);
    EXPECT_TRUE(PauseMenu::GameIsPaused(*t.world));
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_TRUE(menuShown());
    // Both values are taken with the menu already open, so two seconds of pause must leave them
    // exactly equal.
    const float x = moverX();
    const int left = secondsLeft();
    t.runSeconds(2);
    EXPECT_EQ(moverX(), x);
    EXPECT_EQ(secondsLeft(), left);
    EXPECT_EQ(topmostAt(kPauseButton), "Menu") << "the open menu covers the pause button";

    tap(kResume);
    EXPECT_FALSE(PauseMenu::GameIsPaused(*t.world));
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(menuShown());
    // Half a second moves the tween by half a unit. The tolerance leaves room for the frames that
    // tap() still runs after the resume.
    t.runSeconds(0.5);
    EXPECT_NEAR(moverX(), x + 0.5f, 0.05f) << "the tween goes on from the paused place";
}

TEST_F(BattleClock, BackToMenuLetsTheClockRunAndLoadsTheHomeMenu) {
    t.runSeconds(3.5);
    tap(kPauseButton);
    tap(kBackToMenu);
    // The clock belongs to the world and outlives the scene, so a time scale left at 0 would
    // freeze the home menu too.
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(PauseMenu::GameIsPaused(*t.world)) << "nothing is paused any more in the next scene";
    EXPECT_EQ(t.world->scenes().activeName(), "HomeMenu");
}

TEST_F(BattleClock, QuitLogsQuitAndEndsTheApplication) {
    t.runSeconds(3.5);
    tap(kPauseButton);
    // Capturing starts just before the tap, so a message logged earlier cannot satisfy the check.
    engine::LogCapture log;
    tap(kQuit);
    EXPECT_TRUE(log.contains(engine::LogLevel::Message, "Quit")) << log.joined();
    EXPECT_TRUE(t.world->quitRequested());
}

TEST_F(BattleClock, WhereTheApplicationMayNotEndThePausedMenuHasNoQuit) {
    // The fixture loaded the scene while quitting was allowed, so it is loaded again for the menu
    // to be set up under the new rule.
    t.world->setQuitAllowed(false);
    t.world->scenes().loadNow(ST_TEST_DATA "/matchend/PauseScene.json");
    t.runSeconds(3.5);
    tap(kPauseButton);
    EXPECT_TRUE(menuShown());
    EXPECT_NE(topmostAt(kQuit), "QuitButton");
    tap(kQuit);
    EXPECT_FALSE(t.world->quitRequested());
    tap(kResumeWithoutQuit);
    EXPECT_EQ(timeScale(), 1.0f) << "the rest of the menu works";
}

TEST_F(BattleClock, TheEndPanelCoversThePauseButtonSoADecidedBattleCannotBeResumed) {
    t.runSeconds(3.5);
    // Turns the panel on by hand instead of playing the match to its end. It is searched for among
    // all entities, since it starts inactive.
    for (engine::Entity* e : t.world->allEntities())
        if (e->name() == "EndPanel") e->setActive(true);
    t.run(2);
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_EQ(topmostAt(kPauseButton), "Content");
    tap(kPauseButton);
    EXPECT_FALSE(PauseMenu::GameIsPaused(*t.world));
    EXPECT_FALSE(menuShown());
}

// A phone call or the app switcher (focus lost) and the Back key pause a
// running battle, but never the start countdown or a decided battle.
TEST_F(BattleClock, InterruptionsPauseOnlyARunningBattle) {
    struct Case {
        const char* what;
        bool backKey;
    } cases[] = {{"focus lost", false}, {"Back key", true}};
    for (const Case& c : cases) {
        // The Back key arrives as scripted input and needs frames to be read. The focus loss is a
        // direct call, and the checks after it expect the pause without another frame.
        auto interrupt = [&] {
            if (c.backKey) {
                presentation.playScript(engine::InputScript::parse("{\"frame\": 1, \"key\": \"back\"}\n", "keys"));
                t.run(2);
            } else {
                t.world->notifyApplicationFocus(false);
            }
        };
        // An interruption here must neither open the menu nor hold up the countdown, which the 3.5
        // seconds below let run out.
        interrupt();
        EXPECT_FALSE(PauseMenu::GameIsPaused(*t.world)) << c.what << " during the start countdown";
        t.runSeconds(3.5);
        EXPECT_EQ(timeScale(), 1.0f) << c.what << ": the countdown still ends";

        interrupt();
        EXPECT_TRUE(PauseMenu::GameIsPaused(*t.world)) << c.what;
        EXPECT_TRUE(menuShown()) << c.what;
        EXPECT_EQ(timeScale(), 0.0f) << c.what;
        tap(kResume);
        EXPECT_EQ(timeScale(), 1.0f) << c.what;
        // Starts the scene over so that the next case meets a fresh countdown. The reload after
        // the last case serves the decided battle below.
        t.world->scenes().reload();
        t.run(1);
    }
    t.runSeconds(3.5);
    for (engine::Entity* e : t.world->allEntities())
        if (e->name() == "EndPanel") e->setActive(true);
    t.run(2);
    t.world->notifyApplicationFocus(false);
    EXPECT_FALSE(PauseMenu::GameIsPaused(*t.world)) << "a decided battle stays decided";
    EXPECT_FALSE(menuShown());
}

// The flag was a static: the next world (a test, the soak, a simulator) began
// paused, and its own pause menu then refused to pause its battle.
TEST_F(BattleClock, APauseBelongsToItsWorld) {
    t.runSeconds(3.5);
    tap(kPauseButton);
    ASSERT_TRUE(PauseMenu::GameIsPaused(*t.world));
    // The first world stays alive and paused while the second one runs. The last check makes sure
    // that the second battle's start and pause leave the first one's flag alone.
    testing_support::TestWorld other;
    other.world->scenes().loadNow(ST_TEST_DATA "/matchend/PauseScene.json");
    EXPECT_FALSE(PauseMenu::GameIsPaused(*other.world)) << "a new world starts unpaused";
    other.runSeconds(3.5);
    other.world->notifyApplicationFocus(false);
    EXPECT_TRUE(PauseMenu::GameIsPaused(*other.world));
    EXPECT_EQ(other.world->clock().timeScale(), 0.0f) << "the focus loss paused the second battle too";
    EXPECT_TRUE(PauseMenu::GameIsPaused(*t.world));
}
