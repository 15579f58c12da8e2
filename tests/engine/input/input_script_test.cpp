// Pointer and touch input as frame hooks see it, fed by scripts (--input)
// and by the library's own events.
#include <gtest/gtest.h>

#include <SDL.h>

#include <fmt/format.h>

#include <functional>
#include <map>
#include <random>

#include "engine/render/camera.h"
#include "engine/core/entity.h"
#include "engine/input/input_script.h"
#include "engine/data/load_context.h"
#include "engine/core/log.h"
#include "engine/presentation/presentation.h"
#include "engine/data/registry.h"
#include "engine/render/render_target.h"
#include "engine/core/world.h"
#include "support/test_world.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Writes down what its frame hook sees of the input, frame by frame.
struct InputProbe : Component {
    // An empty firstPhase means that the frame had no touch at all, which differs from a touch
    // that stayed still.
    struct Seen {
        bool pressed = false, released = false;
        Vec2 pointer;
        int touches = 0;
        std::optional<TouchPhase> firstPhase;
    };
    // Keyed by the world's frame count, which is 1 in the first frame run. Indexing a frame that
    // was never run quietly makes a default Seen, so a test has to run past each frame it asks
    // about.
    std::map<uint64_t, Seen> frames;
    static const FieldTable<InputProbe> fields;

    void onFrame() override {
        const Input& in = Presentation::of(world()).input();
        Seen& s = frames[world().clock().frameCount()];
        // The trailing {} leaves firstPhase empty; it is filled below only when there is a touch
        // for touch(0) to return.
        s = {in.pointerPressedThisFrame(), in.pointerReleasedThisFrame(), in.pointerPosition(), in.touchCount(), {}};
        if (in.touchCount() > 0) s.firstPhase = in.touch(0).phase;
    }
    std::vector<uint64_t> pressedFrames() const { return framesWhere([](const Seen& s) { return s.pressed; }); }
    std::vector<uint64_t> releasedFrames() const { return framesWhere([](const Seen& s) { return s.released; }); }
    template <typename P>
    std::vector<uint64_t> framesWhere(P p) const {
        // The map is ordered, so the frames come out ascending and can be compared directly with a
        // list written in order.
        std::vector<uint64_t> found;
        for (const auto& [frame, seen] : frames)
            if (p(seen)) found.push_back(frame);
        return found;
    }
};
const FieldTable<InputProbe> InputProbe::fields{};

void registerProbe(Registry& registry) { registry.component<InputProbe>("InputProbe"); }

using Frames = std::vector<uint64_t>;

// The references are bound in the order declared, each from the one before, so t has to stay
// first. The probe is added before any frame runs and so records from frame 1 on.
struct InputFixture : ::testing::Test {
    InputFixture() : t(ST_ASSETS_DIR, registerProbe) {}
    // Frame numbers in a script count from the world's start, not from this call, while `frames`
    // is how many more frames to run.
    void play(const std::string& script, int frames) {
        presentation.playScript(InputScript::parse(script, "script"));
        t.run(frames);
    }
    TestWorld t;
    World& world = *t.world;
    Presentation& presentation = Presentation::of(world);
    InputProbe& probe = world.createEntity("Probe").addComponent<InputProbe>();
};

}  // namespace

TEST_F(InputFixture, AFirstFingerTouchIsExactlyOnePrimaryPress) {
    // Frame 5 has no line of its own, which is what makes the finger Stationary there. The ended
    // touch is still listed in frame 6, with its phase, and is gone in frame 7. Its line gives no
    // position, so the one from frame 4 stays.
    play("{\"frame\": 3, \"touch\": \"began\", \"finger\": 0, \"x\": 100, \"y\": 700}\n"
         "{\"frame\": 4, \"touch\": \"moved\", \"finger\": 0, \"x\": 120, \"y\": 690}\n"
         "{\"frame\": 6, \"touch\": \"ended\", \"finger\": 0}\n",
         8);
    EXPECT_EQ(probe.pressedFrames(), Frames{3});
    EXPECT_EQ(probe.releasedFrames(), Frames{6});
    EXPECT_EQ(probe.frames[3].firstPhase, TouchPhase::Began);
    EXPECT_EQ(probe.frames[4].firstPhase, TouchPhase::Moved);
    EXPECT_EQ(probe.frames[5].firstPhase, TouchPhase::Stationary);
    EXPECT_EQ(probe.frames[6].firstPhase, TouchPhase::Ended);
    EXPECT_EQ(probe.frames[7].touches, 0);
    EXPECT_EQ(probe.frames[4].pointer, (Vec2{120, 690})) << "the first finger moves the pointer";
    EXPECT_EQ(probe.frames[6].pointer, (Vec2{120, 690})) << "it ends where it last was";
}

TEST_F(InputFixture, ASecondFingerIsATouchButNoPress) {
    play("{\"frame\": 2, \"touch\": \"began\", \"finger\": 0, \"x\": 100, \"y\": 100}\n"
         "{\"frame\": 3, \"touch\": \"began\", \"finger\": 1, \"x\": 300, \"y\": 300}\n"
         "{\"frame\": 4, \"touch\": \"ended\", \"finger\": 0}\n"
         "{\"frame\": 5, \"touch\": \"moved\", \"finger\": 1, \"x\": 310, \"y\": 300}\n",
         6);
    EXPECT_EQ(probe.pressedFrames(), Frames{2});
    EXPECT_EQ(probe.frames[3].touches, 2);
    EXPECT_EQ(probe.frames[5].touches, 1);
    EXPECT_EQ(probe.frames[5].pointer, (Vec2{100, 100})) << "the second finger never drives the pointer";
    // Touches are indexed by their place in the list, not by finger: once finger 0 has left,
    // finger 1 is at index 0.
    const Touch& left = presentation.input().touch(0);
    EXPECT_EQ(left.fingerId, 1);
    EXPECT_EQ(left.position, (Vec2{310, 300}));
}

TEST_F(InputFixture, AScriptOfPressesReachesTheFrameHooksAtTheirFrames) {
    // A pointer tap is pressed and released in the same frame, so 5 and 9 appear in both lists
    // below. The press at 0.5 s is held until the separate "up" in frame 40. The blank line is
    // skipped.
    play("{\"frame\": 5, \"pointer\": \"tap\", \"x\": 10, \"y\": 20}\n"
         "\n"
         "{\"frame\": 9, \"pointer\": \"tap\", \"x\": 30, \"y\": 40}\n"
         "{\"time\": 0.5, \"pointer\": \"down\", \"x\": 50, \"y\": 60}\n"
         "{\"frame\": 40, \"pointer\": \"up\"}\n",
         45);
    // At 60 frames a second the game clock reaches 0.5 s in frame 30.
    EXPECT_EQ(probe.pressedFrames(), (Frames{5, 9, 30}));
    EXPECT_EQ(probe.releasedFrames(), (Frames{5, 9, 40}));
    EXPECT_EQ(probe.frames[9].pointer, (Vec2{30, 40}));
    // The "up" line has no position, so the pointer stays where the "down" put it.
    EXPECT_EQ(probe.frames[40].pointer, (Vec2{50, 60}));
}

TEST_F(InputFixture, PressesDueInOneFrameAreSpreadOverFramesAndNoneIsLost) {
    // All three are due in frame 2, but a frame can report only one press, so the later ones move
    // to frames 3 and 4 in file order.
    play("{\"frame\": 2, \"pointer\": \"tap\", \"x\": 10, \"y\": 10}\n"
         "{\"frame\": 2, \"pointer\": \"tap\", \"x\": 20, \"y\": 20}\n"
         "{\"frame\": 2, \"touch\": \"tap\", \"finger\": 0, \"x\": 30, \"y\": 30}\n",
         6);
    EXPECT_EQ(probe.pressedFrames(), (Frames{2, 3, 4}));
    EXPECT_EQ(probe.frames[4].firstPhase, TouchPhase::Began) << "a touch tap begins in one frame";
    EXPECT_EQ(probe.frames[5].firstPhase, TouchPhase::Ended) << "and ends in the next";
}

TEST_F(InputFixture, GameTimeEventsWaitWhileTheGameIsPaused) {
    // A time scale of 0 stops the game time but not the frame count, so 30 frames pass with the
    // event still waiting.
    world.clock().setTimeScale(0);
    play(R"({"time": 0.1, "pointer": "tap", "x": 1, "y": 1})", 30);
    EXPECT_EQ(probe.pressedFrames(), Frames{});
    world.clock().setTimeScale(1);
    t.run(10);
    // The 0.1 s start to run only after frame 30. At 60 frames a second they take 6 frames, hence
    // 36.
    EXPECT_EQ(probe.pressedFrames(), Frames{36});
}

TEST_F(InputFixture, WorldPositionsGoThroughTheMainCamera) {
    Entity& camera = world.createEntity("Main Camera");
    camera.addComponent<Camera>();
    // The camera stands off the origin, so a conversion that ignored its position would miss the
    // point asked for.
    camera.setPosition({3, 1, -10});
    play(R"({"frame": 2, "pointer": "tap", "world": [1.5, -2]})", 2);
    ASSERT_EQ(probe.pressedFrames(), Frames{2});
    // The pointer holds screen coordinates. Taking them back through the same camera has to return
    // the world position of the script, within float rounding.
    Vec3 at = Camera::main()->screenToWorld(probe.frames[2].pointer);
    EXPECT_NEAR(at.x, 1.5, 1e-4);
    EXPECT_NEAR(at.y, -2, 1e-4);
}

TEST_F(InputFixture, AWorldPositionWithoutACameraIsSkippedWithAnError) {
    // The fixture creates no camera, so the position cannot be converted. The event is dropped,
    // not delivered at some default place, and the error names the script line.
    LogCapture log;
    play(R"({"frame": 2, "pointer": "tap", "world": [1, 1]})", 3);
    EXPECT_EQ(probe.pressedFrames(), Frames{});
    EXPECT_TRUE(log.contains(LogLevel::Error, "Input script line 1: no camera to place a world position; event skipped"));
}

TEST_F(InputFixture, TheLibrarysTouchToMouseCopiesDoNotDoubleATap) {
    // A window of the offscreen video driver, drawn in software without GL:
    // the GL libraries keep memory they never free.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // Both hints have to be set before the window is opened, since SDL consults them when it sets
    // up the drawing.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    presentation.openWindow("Input test");
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 42;
    // SDL gives finger positions as fractions of the window, from 0 to 1. The pointer expected
    // below, (270, 240), is this point on a screen of 540 by 960: 0.5 * 540 and 0.25 * 960.
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    SDL_PushEvent(&finger);
    SDL_Event copy{};  // what the library's emulation would add
    copy.type = SDL_MOUSEBUTTONDOWN;
    // SDL marks the mouse events it makes out of touches with this id, and it is the only thing
    // that tells the copy from a real click at the same place.
    copy.button.which = SDL_TOUCH_MOUSEID;
    copy.button.button = SDL_BUTTON_LEFT;
    copy.button.x = 270;
    copy.button.y = 240;
    SDL_PushEvent(&copy);
    // Presses due together may be spread over several frames, so the extra frames give a copy
    // wrongly counted the time to show up.
    t.run(3);
    EXPECT_EQ(probe.pressedFrames(), Frames{1});
    EXPECT_EQ(probe.frames[1].pointer, (Vec2{270, 240}));

    SDL_Event mouse{};
    mouse.type = SDL_MOUSEBUTTONDOWN;
    mouse.button.which = 0;
    mouse.button.button = SDL_BUTTON_LEFT;
    mouse.button.x = 10;
    mouse.button.y = 20;
    SDL_PushEvent(&mouse);
    // Three frames have run, so this is frame 4. The finger was never lifted, and the mouse press
    // must count all the same.
    t.run(1);
    EXPECT_EQ(probe.pressedFrames(), (Frames{1, 4})) << "a real mouse press still counts";
}

// A component's focus hook hears a scripted focus change in that frame, as
// it hears the window's; and every event written as a line reads back as
// the same event.
namespace {
struct FocusProbe : Component {
    // Every call is kept with its frame, so a change reported twice or in the wrong frame would
    // show up as a difference.
    std::vector<std::pair<uint64_t, bool>> heard;
    static const FieldTable<FocusProbe> fields;
    void onApplicationFocus(bool hasFocus) override { heard.emplace_back(world().clock().frameCount(), hasFocus); }
};
const FieldTable<FocusProbe> FocusProbe::fields{};
}  // namespace

TEST(InputScriptFocus, AScriptedFocusChangeReachesTheFocusHooksInItsFrame) {
    TestWorld t(ST_ASSETS_DIR, [](Registry& r) { r.component<FocusProbe>("FocusProbe"); });
    FocusProbe& probe = t.world->createEntity("Probe").addComponent<FocusProbe>();
    // One frame passes before the script is set. Its frames still count from the world's start, so
    // the 6 frames run afterwards, 2 to 7, cover both 3 and 5.
    t.run(1);
    Presentation::of(*t.world).playScript(
        InputScript::parse("{\"frame\": 3, \"focus\": \"lost\"}\n{\"frame\": 5, \"focus\": \"gained\"}\n", "focus"));
    t.run(6);
    EXPECT_EQ(probe.heard, (std::vector<std::pair<uint64_t, bool>>{{3, false}, {5, true}}));
}

TEST(InputScriptFile, EveryEventWrittenAsALineReadsBackAsTheSameEvent) {
    using Kind = InputEvent::Kind;
    // Positions are compared exactly, and 700.1f has no exact binary form, so the written line
    // must carry enough digits to restore the same float. The last three events repeat the
    // position of PointerUp, (14, 702): a focus line may not hold "x", so its position has to come
    // from where the pointer last was. Change one and the others must follow.
    const InputEvent events[] = {
        {Kind::PointerDown, {12.25f, 700.1f}, 0}, {Kind::PointerMove, {13, 701}, 0}, {Kind::PointerUp, {14, 702}, 0},
        {Kind::TouchDown, {100, 200}, 3},         {Kind::TouchMove, {101, 201}, 3}, {Kind::TouchUp, {102, 202}, 3},
        {Kind::TouchCancel, {5, 6}, 3},           {Kind::Back, {14, 702}, 0},       {Kind::FocusLost, {14, 702}, 0},
        {Kind::FocusGained, {14, 702}, 0},
    };
    std::string text;
    for (const InputEvent& e : events) text += InputScript::formatLine(7, e, e.device) + "\n";
    InputScript script = InputScript::parse(text, "written");
    Input input;
    std::vector<InputEvent> queued;
    // No beginFrame() is called in this test, so the listener must hear the events as they are
    // delivered, not when a frame takes them up.
    input.setListener([&](const InputEvent& e) { queued.push_back(e); });
    script.deliver(7, 0, [](Vec2 p) { return std::optional<Vec2>(p); }, input);
    // An assertion that stops the test, because the loop below indexes `events` by the size of
    // `queued`.
    ASSERT_EQ(queued.size(), std::size(events)) << text;
    for (size_t i = 0; i < queued.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(queued[i].kind, events[i].kind);
        EXPECT_EQ(queued[i].position.x, events[i].position.x);
        EXPECT_EQ(queued[i].position.y, events[i].position.y);
        // Entries 3 to 6 are the touches, the only events here whose device is a finger to be
        // kept.
        if (i >= 3 && i <= 6) {
            EXPECT_EQ(queued[i].device, events[i].device);
        }
    }
}

TEST(InputScriptFile, BadLinesNameTheFileTheLineAndTheFault) {
    struct Case {
        std::string line;
        const char* fault;
    };
    // Each line has one fault, so the message can be tied to it. The last two exceed their caps,
    // 20 nested arrays against 16 levels and 5000 spaces against 4096 bytes; the long line would
    // be valid without its padding.
    const Case cases[] = {
        {"{\"frame\": 1, \"pointer\": \"tap\"", "invalid JSON"},
        {"[1, 2]", "expected an object"},
        {R"({"frame": 1, "time": 2, "pointer": "up"})", "give either \"frame\" or \"time\""},
        {R"({"frame": -1, "pointer": "up"})", "\"frame\" must be a frame number"},
        {R"({"frame": 1, "pointer": "click", "x": 1, "y": 1})", "\"pointer\" must be down, up, move or tap"},
        {R"({"frame": 1, "touch": "began", "x": 1, "y": 1})", "a touch needs \"finger\""},
        {R"({"frame": 1, "pointer": "down"})", "this event needs a position"},
        {R"({"frame": 1, "pointer": "down", "x": 1})", "\"x\" and \"y\" must both be numbers"},
        {R"({"frame": 1, "pointer": "tap", "world": [1]})", "\"world\" must be [x, y]"},
        {R"({"frame": 1, "pointer": "up", "button": 2})", "unknown key 'button'"},
        {R"({"frame": 1, "focus": "away"})", "a focus event is"},
        {R"({"frame": 1, "focus": "lost", "x": 1})", "a focus event is"},
        // Capped before the parser builds what a line nests, or reads what it holds.
        {(std::string(R"({"frame": 1, "pointer": "up", "x": )") + std::string(20, '[') + std::string(20, ']') + "}"),
         "nested deeper than 16 levels"},
        {(std::string(5000, ' ') + R"({"frame": 1, "pointer": "up"})"), "a line longer than 4096 bytes"},
    };
    for (const Case& c : cases) {
        try {
            InputScript::parse(std::string("{\"frame\": 1, \"pointer\": \"up\"}\n") + c.line + "\n", "taps.jsonl");
            ADD_FAILURE() << c.line << ": accepted";
        } catch (const LoadError& e) {
            std::string what = e.what();
            // Searching backwards from position 0 can only match at the very start, so the message
            // has to begin with file and line.
            EXPECT_EQ(what.rfind("taps.jsonl:2: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.fault), std::string::npos) << c.line << " -> " << what;
        }
    }
}

// The events of a long script reach the queue at the frame each falls due
// and, within a frame, in file order, whether due at a frame or at a game
// time, written in order or not, with the clock standing still at times.
TEST(InputScriptFile, ALongScriptInAnyOrderDeliversEachEventOnceInItsFrameInFileOrder) {
    constexpr int kEvents = 20000, kFrames = 3000;
    constexpr double kDt = 1.0 / 64;  // exact in binary, so the clock adds up without rounding
    // A fixed seed: the standard defines this generator's sequence, so a failure can be repeated.
    std::mt19937 random(7);
    std::string text;
    std::vector<std::function<bool(uint64_t frame, double clock)>> isDue;
    for (int line = 1; line <= kEvents; ++line) {
        // The line number rides in "x", to tell the events apart in the queue.
        if (random() % 3) {
            // Frames run from 0 to 3009. Frame 0 is already past when the loop starts at 1 and is
            // due at once; those above 3000 never come due.
            const uint64_t frame = random() % (kFrames + 10);
            text += fmt::format(R"({{"frame": {}, "pointer": "move", "x": {}, "y": 0}})", frame, line) + "\n";
            isDue.push_back([frame](uint64_t f, double) { return frame <= f; });
        } else {
            // Times are multiples of 1/256 s, a quarter of a clock step, so many fall between two
            // frames: 5/256 has to wait until the clock reaches 8/256.
            const double time = static_cast<double>(random() % (kFrames * 4)) / 256;
            text += fmt::format(R"({{"time": {}, "pointer": "move", "x": {}, "y": 0}})", time, line) + "\n";
            // The slack of 1e-9 is far below the 1/256 between possible times, so it cannot let an
            // event through a frame early.
            isDue.push_back([time](uint64_t, double clock) { return time <= clock + 1e-9; });
        }
    }
    InputScript script = InputScript::parse(text, "long.jsonl");
    Input input;
    std::vector<std::pair<uint64_t, int>> delivered, expected;
    uint64_t frame = 0;
    // `frame` is captured by reference and is the loop's own counter, so each event is stamped
    // with the frame delivering it. The line number survives the trip through a float, which holds
    // whole numbers this small exactly.
    input.setListener([&](const InputEvent& e) { delivered.emplace_back(frame, static_cast<int>(e.position.x)); });
    std::vector<bool> sent(kEvents, false);
    double clock = 0;
    for (frame = 1; frame <= kFrames; ++frame) {
        // Integer division makes blocks of 200 frames, every third one paused: 400 to 599, 1000 to
        // 1199 and so on. The clock ends at 2000/64 = 31.25 s, so events timed later than that
        // stay undelivered.
        if ((frame / 200) % 3 != 2) clock += kDt;  // a third of the time paused
        // A plain scan in file order serves as the reference: `sent` keeps an event from counting
        // twice, and the rising index gives the order expected within a frame.
        for (int i = 0; i < kEvents; ++i)
            if (!sent[i] && isDue[i](frame, clock)) {
                sent[i] = true;
                expected.emplace_back(frame, i + 1);
            }
        script.deliver(frame, clock, [](Vec2) { return std::nullopt; }, input);
        input.beginFrame();
    }
    // Compared inside EXPECT_TRUE so that a failure prints two sizes instead of thousands of
    // pairs.
    EXPECT_TRUE(delivered == expected) << delivered.size() << " events delivered, " << expected.size() << " due";
    // The script may call itself finished only if every event came due, so leftovers must make it
    // answer false.
    EXPECT_EQ(script.finished(), expected.size() == static_cast<size_t>(kEvents));
}
