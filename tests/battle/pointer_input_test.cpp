// Presses on a small scene (two heroes and an enemy, the field, a UI panel),
// sent as scripted input through the same queue as a window's events.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "battle/mouse_input_manager.h"
#include "battle/touch_input_manager.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/presentation/presentation.h"
#include "engine/data/scene_manager.h"
#include "support/test_world.h"

using namespace engine;
using game::ClickClassifier;
using game::MouseInputManager;
using game::TouchInputManager;
using testing_support::TestWorld;

namespace {

// Plays presses at chosen frames and checks which single, double and field clicks the mouse and
// touch managers report. Both are handled as a ClickClassifier: listen notes their events as text
// with the real time, play turns frames relative to now into script lines, and running the world
// delivers them and lets the waits end. A scene reload brings new managers, so a test that reloads
// has to look up the manager and listen again before it plays presses.
const std::string kScene = ST_ASSETS_DIR "/scenes/InputTest.json";
constexpr double kFrame = 1.0 / 60.0;

// World points of the scene.
constexpr Vec2 kHero1{-1, 3}, kHero2{1, 3}, kEnemy{0, -2.5f};
constexpr Vec2 kBesideTheField{0, 4.5f};  // inside the camera, outside every collider
constexpr Vec2 kBesideTheEnemy{0.7f, -2.5f};  // outside its body (0.5), inside its tap area (0.8)
constexpr Vec2 kOverThePanel{0, -3.8f};   // the field lies under the UI panel here

enum class Variant { Mouse, Touch };

// The frame counts from the call to play, so the same case can run at any point of the world's
// clock.
struct Press {
    int frame;
    Vec2 at;
};

// Stamped with real time, not game time, so the length of the wait can be measured at other time
// scales.
struct Heard {
    std::string what;
    double realTime;
};

struct PointerInputTest : ::testing::Test {
    TestWorld t;
    World& world = *t.world;
    std::vector<Heard> heard;

    PointerInputTest() { world.scenes().loadNow(kScene); }

    // Asks for the instance on each call instead of keeping it, since a reload replaces the
    // component. The scene must hold both managers, as the result is dereferenced unchecked.
    ClickClassifier& manager(Variant v) {
        if (v == Variant::Mouse) return *MouseInputManager::Instance(world);
        return *TouchInputManager::Instance(world);
    }

    void listen(ClickClassifier& c) {
        auto note = [this](std::string what) { heard.push_back({std::move(what), world.clock().realTime()}); };
        listening.push_back(c.OnUnitClick.subscribe([note](EntityRef e) { note("click " + e->name()); }));
        listening.push_back(c.OnUnitDoubleClick.subscribe([note](EntityRef e) { note("double " + e->name()); }));
        // Two fixed decimals make the hit point comparable as text: (0.5, 0.25) becomes "field
        // 0.50 0.25 0.00".
        listening.push_back(c.OnFieldClick.subscribe([note](Vec3 p) { note(fmt::format("field {:.2f} {:.2f} {:.2f}", p.x, p.y, p.z)); }));
    }

    // Press frames count from now: the first frame run after this call is 1.
    void play(Variant v, const std::vector<Press>& presses) {
        std::string script;
        for (const Press& p : presses) {
            // With 100 frames already counted, a press at 10 is written as frame 110, and a run of
            // 10 frames ends on it.
            uint64_t frame = world.clock().frameCount() + static_cast<uint64_t>(p.frame);
            // The variants differ only in the script's event: a pointer tap, or a touch tap of
            // finger 0. Both are aimed in world coordinates, so the cases need no screen pixels.
            script += v == Variant::Mouse
                          ? fmt::format(R"({{"frame": {}, "pointer": "tap", "world": [{}, {}]}})", frame, p.at.x, p.at.y)
                          : fmt::format(R"({{"frame": {}, "touch": "tap", "finger": 0, "world": [{}, {}]}})", frame,
                                        p.at.x, p.at.y);
            script += "\n";
        }
        Presentation::of(world).playScript(InputScript::parse(script, "presses"));
    }

    // Drops the times, leaving text and order for the comparison.
    std::vector<std::string> heardWhat() const {
        std::vector<std::string> out;
        for (const Heard& h : heard) out.push_back(h.what);
        return out;
    }
    std::vector<engine::Connection> listening;
};

// The expected texts are in order of arrival, and an empty list means that nothing at all may be
// reported.
struct PressCase {
    const char* name;
    std::vector<Press> presses;
    std::vector<std::string> expected;
    float timeScale = 1;
};

// The limits are 0.3 s, 18 frames, and 3 units, both inclusive: frames 10 and 28 still double, 10
// and 30 do not. From (-1, 0) to Hero1 is exactly 3 units, from (-1, -0.05) it is 3.05, and from
// (2, -1) it is 5. The double's window runs on the game clock and the single's wait on real time.
// At scale 2, 10 frames are 0.33 s of game time but 0.17 s of real time, so the second press is
// too late to double yet early enough to replace the first.
const std::vector<PressCase> kPressCases{
    {"a single press on the field reports the hit point", {{10, {0.5f, 0.25f}}}, {"field 0.50 0.25 0.00"}},
    {"a single press on an enemy reports the enemy", {{10, kEnemy}}, {"click Enemy1"}},
    {"a single press on a hero reports the hero", {{10, kHero1}}, {"click Hero1"}},
    {"a single press on an enemy's tap area beside its body reports the enemy", {{10, kBesideTheEnemy}},
     {"click Enemy1"}},
    {"a quick double press on the field reports nothing", {{10, {0, 0}}, {20, {0.5f, 0}}}, {}},
    {"a quick double press on an enemy reports nothing", {{10, kEnemy}, {20, kEnemy}}, {}},
    {"a double press ending on another hero within 3 units reports that hero", {{10, kHero1}, {20, kHero2}},
     {"double Hero2"}},
    {"a second press too far reports one single click, for the second press only", {{10, {2, -1}}, {20, kHero1}},
     {"click Hero1"}},
    {"presses exactly 0.3 s and exactly 3 units apart still double", {{10, {-1, 0}}, {28, kHero1}},
     {"double Hero1"}},
    {"presses 20 frames apart are two single clicks", {{10, {-1, 0}}, {30, kHero1}},
     {"field -1.00 0.00 0.00", "click Hero1"}},
    {"a press late on the game clock but inside the real wait replaces the waiting press",
     {{10, kHero2}, {20, kHero1}},
     {"click Hero1"},
     2},
    {"at time scale 0 a second press inside the real window is in time", {{10, kHero1}, {26, kHero1}},
     {"double Hero1"},
     0},
    {"at time scale 0 the single click's real-time wait still ends", {{10, {0, 0}}}, {"field 0.00 0.00 0.00"}, 0},
    {"presses just over 3 units apart are too far for a double", {{10, {-1, -0.05f}}, {20, kHero1}}, {"click Hero1"}},
    {"a press beside the field reports nothing", {{10, kBesideTheField}}, {}},
    // Regression: the empty hit used to be reported as a field click at (0, 0).
    {"a press on nothing replaces the waiting press, and nothing is reported", {{10, kHero1}, {15, kBesideTheField}},
     {}},
    {"a press over the UI is ignored", {{10, kOverThePanel}}, {}},
    {"a press over the UI does not replace the waiting press", {{10, kHero1}, {15, kOverThePanel}}, {"click Hero1"}},
    // Regression: the first press's wait used to report the third press early,
    // splitting the second double press into two single clicks.
    {"two double presses in quick succession are two double clicks",
     {{10, kHero1}, {15, kHero1}, {25, kHero1}, {33, kHero1}},
     {"double Hero1", "double Hero1"}},
};

}  // namespace

TEST_F(PointerInputTest, PressesAreClassifiedAsSingleOrDoubleClicks) {
    for (Variant v : {Variant::Mouse, Variant::Touch}) {
        for (const PressCase& c : kPressCases) {
            SCOPED_TRACE(fmt::format("{} ({})", c.name, v == Variant::Mouse ? "mouse" : "touch"));
            // Reloaded for every case, so a waiting press or the time of the last one cannot leak
            // into the next. Listening comes after it, on the new manager.
            world.scenes().loadNow(kScene);
            heard.clear();
            world.clock().setTimeScale(c.timeScale);
            listen(manager(v));
            play(v, c.presses);
            // 40 frames are about 0.67 s of real time, more than twice the wait, so a late or
            // surplus report would still be heard.
            t.run(c.presses.back().frame + 40);
            EXPECT_EQ(heardWhat(), c.expected);
        }
    }
}

TEST_F(PointerInputTest, ASingleClickArrivesThreeTenthsOfARealSecondAfterThePress) {
    // At scale 0.25 the wait covers only 0.075 s of game time, so a wait on the game clock would
    // come far too late for the checks below.
    for (float scale : {1.0f, 0.25f}) {
        SCOPED_TRACE(fmt::format("time scale {}", scale));
        world.scenes().loadNow(kScene);
        heard.clear();
        world.clock().setTimeScale(scale);
        listen(manager(Variant::Mouse));
        play(Variant::Mouse, {{10, kHero2}});
        // Ends on the frame of the press, so the clock read next is the moment of the press.
        t.run(10);
        double pressedAt = world.clock().realTime();
        // 17 frames are 0.283 s, just short of the wait; the 10 after them carry it to 0.45 s.
        t.run(17);
        EXPECT_TRUE(heard.empty()) << "never before the wait is over";
        t.run(10);
        ASSERT_EQ(heardWhat(), std::vector<std::string>{"click Hero2"});
        // The tiny allowance is for rounding in the summed frame times. The report can come up to
        // one frame late, because the wait is noticed only when a frame runs.
        EXPECT_GE(heard[0].realTime - pressedAt, 0.3 - 1e-9);
        EXPECT_LT(heard[0].realTime - pressedAt, 0.3 + kFrame);
    }
}

TEST_F(PointerInputTest, TouchVariantFollowsAHeldFingerAndWritesItsSteps) {
    LogCapture log;
    // The press at frame 10 waits until about frame 28. The finger has been on the field since
    // frame 14 and lifts only at 40, so the report falls while it is still held.
    listen(manager(Variant::Touch));
    // Down on a hero, slide onto the field, lift after the wait.
    Presentation::of(world).playScript(InputScript::parse(R"({"frame": 10, "touch": "began", "finger": 0, "world": [-1, 3]})"
                                                          "\n"
                                                          R"({"frame": 14, "touch": "moved", "finger": 0, "world": [0.5, 0]})"
                                                          "\n"
                                                          R"({"frame": 40, "touch": "ended", "finger": 0})",
                                                          "held"));
    t.run(60);
    EXPECT_EQ(heardWhat(), std::vector<std::string>{"field 0.50 0.00 0.00"})
        << "the waiting click reports what the finger is on when the wait ends";
    // The press is logged with the object first touched, although the click later reports the
    // field. The 10 equals (-1)^2 + 3^2 for the hit point (-1, 3).
    EXPECT_EQ(log.count(LogLevel::Message,
                        "Object clicked: Hero1 in position: (-1.00, 3.00), impact point is: (-1.00, 3.00) and "
                        "distance^2 = 10"),
              1u)
        << log.joined();
    EXPECT_TRUE(log.contains(LogLevel::Message, "Single Touch detected"));
    EXPECT_TRUE(log.contains(LogLevel::Message, "Single FUNCTION called with object Field on point (0.50, 0.00)"));
    EXPECT_EQ(log.count(LogLevel::Message, "Touch ended"), 1u);
}

TEST_F(PointerInputTest, DoubleClicksAreLoggedByBothVariantsSingleClicksOnlyByTouch) {
    for (Variant v : {Variant::Mouse, Variant::Touch}) {
        SCOPED_TRACE(v == Variant::Mouse ? "mouse" : "touch");
        world.scenes().loadNow(kScene);
        // Only the variant under test may write: the touch also drives the pointer.
        (v == Variant::Mouse ? static_cast<ClickClassifier&>(manager(Variant::Touch)) : manager(Variant::Mouse))
            .setEnabled(false);
        LogCapture log;
        // The first two presses are 5 frames and 2 units apart and make the double on Hero2. The
        // third comes 25 frames later, about 0.42 s, and so stands alone as a single click.
        play(v, {{10, kHero1}, {15, kHero2}, {40, kEnemy}});
        t.run(80);
        EXPECT_EQ(log.count(LogLevel::Message, "Double Touch detected"), 1u);
        EXPECT_TRUE(log.contains(LogLevel::Message, "Double FUNCTION called with object Hero2 on point (1.00, 3.00)"));
        bool touch = v == Variant::Touch;
        // Compared with the flag instead of simply expected, so the mouse run also proves that
        // these lines are absent.
        EXPECT_EQ(log.contains(LogLevel::Message, "Single FUNCTION called with object Enemy1 on point (0.00, -2.50)"),
                  touch);
        EXPECT_EQ(log.contains(LogLevel::Message, "Single Touch detected"), touch);
        EXPECT_EQ(log.errorCount(), 0u) << log.joined();
    }
}

TEST_F(PointerInputTest, InstanceIsTheSceneComponentAndFollowsASceneReload) {
    MouseInputManager* first = MouseInputManager::Instance(world);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(&first->entity(), world.findByName("InputManager"));
    EXPECT_EQ(MouseInputManager::Instance(world), first) << "kept while its entity lives";
    world.scenes().loadNow(kScene);
    // After the reload, first belongs to a scene that is gone, so it is not used again. The new
    // instance is checked against the new scene's entity, since a new object could even reuse the
    // old address.
    MouseInputManager* second = MouseInputManager::Instance(world);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(&second->entity(), world.findByName("InputManager"));
    EXPECT_EQ(TouchInputManager::Instance(world), world.findByName("InputManager")->getComponent<TouchInputManager>());
}
