// UI hit tests on a real scene (tests/data/presentation/scenes/Ui.json): the
// UI ray cast, "is the pointer over a UI element", and buttons that call
// their bound operation on a tap. Input comes through scripted events, the
// path real events take.
//
// On the default 540 x 960 screen the canvas is at its reference size:
// Panel 120..420 x 330..630, Go 220..320 x 450..510 (with a label that takes
// no taps), Locked 220..320 x 550..610, Decor (no raycast target) 220..320 x
// 150..210, Corner 10..60 x 900..950.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/entity.h"
#include "engine/input/input_script.h"
#include "engine/presentation/presentation.h"
#include "engine/data/scene_manager.h"
#include "engine/ui/ui_element.h"
#include "engine/ui/ui_health_bar.h"
#include "engine/core/world.h"
#include "support/recorder.h"
#include "support/test_world.h"

using namespace engine;
using testing_support::Recorder;
using testing_support::TestWorld;

namespace {

const std::string kAssets = ST_TEST_DATA "/presentation";

struct UiScene {
    // The journal is shared by all scenes and outlives each of them. It is emptied here so that
    // clicks() counts only what this scene's buttons call.
    UiScene() : t(kAssets, testing_support::registerTestComponents) { Recorder::journal().clear(); }
    // The one frame run here is frame 1, which is why the scripts in the tests below start at
    // frame 2.
    void load() {
        world.scenes().loadNow(kAssets + "/scenes/Ui.json");
        t.run(1);
    }
    // Plays `script` (frames counted from the next one) to its end.
    void play(const std::string& script, int frames) {
        // Handing over the script delivers no event by itself; the events arrive as the frames
        // run. The count must reach the last event: an "up" at frame 4 after load() needs at least
        // three frames.
        presentation.playScript(InputScript::parse(script, "script"));
        t.run(frames);
    }
    // Keeps the order of the ray cast, so a test can check which element is on top as well as
    // which are hit.
    std::vector<std::string> hitsAt(Vec2 screen) const {
        std::vector<std::string> names;
        for (UIElement* e : presentation.raycastUI(screen)) names.push_back(e->entity().name());
        return names;
    }
    // Counts only the exact entry "listener:mark" and passes over anything else in the journal. A
    // number, not a yes or no, lets a test catch an operation that is called twice for one tap.
    size_t clicks() const {
        const auto& j = Recorder::journal();
        return static_cast<size_t>(std::count(j.begin(), j.end(), "listener:mark"));
    }
    TestWorld t;
    World& world = *t.world;
    Presentation& presentation = Presentation::of(world);
};

// The scene is a struct apart from the fixture, so that a test can also build several scenes in a
// loop, each with its own world and an emptied journal.
struct UiFixture : ::testing::Test, UiScene {};

using Names = std::vector<std::string>;

}  // namespace

TEST_F(UiFixture, TheRaycastListsEveryTargetUnderAPointTopmostFirst) {
    load();
    // The extra parentheses around Names{...} are needed: the preprocessor would otherwise take
    // the comma inside the braces as the end of a macro argument.
    EXPECT_EQ(hitsAt({270, 480}), (Names{"Go", "Panel"})) << "the label on the button is no raycast target";
    EXPECT_EQ(hitsAt({150, 400}), (Names{"Panel"}));
    EXPECT_EQ(hitsAt({30, 920}), (Names{"Corner"})) << "anchored to the bottom left corner";
    EXPECT_EQ(hitsAt({270, 180}), Names{}) << "an image that is no raycast target";
    EXPECT_EQ(hitsAt({500, 100}), Names{});
    // No frame runs after this, so the ray cast has to read the active state at the time of the
    // call. The point (150, 400) lies on the panel alone, which leaves nothing else to be hit.
    world.findByName("Panel")->setActive(false);
    EXPECT_EQ(hitsAt({150, 400}), Names{}) << "an inactive element takes no hits";
}

TEST_F(UiFixture, TheCanvasScalesWithTheWindow) {
    // At twice the size the corner image covers 20..120 x 1800..1900. The point (30, 1790) is
    // inside its columns but 10 pixels above it, so the test fails if the scaled margin or height
    // grows.
    presentation.openOffscreen(1080, 1920);
    load();
    EXPECT_EQ(hitsAt({540, 960}), (Names{"Go", "Panel"}));
    EXPECT_EQ(hitsAt({60, 1860}), (Names{"Corner"}));
    EXPECT_EQ(hitsAt({30, 1790}), Names{}) << "the corner image is 100 pixels from the edge at twice the size";
}

TEST_F(UiFixture, ThePointerAndEachFingerCanBeOverTheUI) {
    load();
    // Each play here runs a single frame, and the frame numbers go on from the last one: 2, 3,
    // then 4. An added step has to take the next number.
    play(R"({"frame": 2, "pointer": "move", "x": 270, "y": 480})", 1);
    EXPECT_TRUE(presentation.isPointerOverUI());
    play(R"({"frame": 3, "pointer": "move", "x": 500, "y": 100})", 1);
    EXPECT_FALSE(presentation.isPointerOverUI());
    play("{\"frame\": 4, \"touch\": \"began\", \"finger\": 7, \"x\": 150, \"y\": 400}\n"
         "{\"frame\": 4, \"touch\": \"began\", \"finger\": 8, \"x\": 500, \"y\": 100}",
         1);
    // isPointerOverUI takes a touch's index and not its finger id: fingers 7 and 8 are asked for
    // as 0 and 1. The count is asserted first so that both indexes exist.
    ASSERT_EQ(presentation.input().touchCount(), 2);
    EXPECT_TRUE(presentation.isPointerOverUI(0)) << "the first finger down on the panel";
    EXPECT_FALSE(presentation.isPointerOverUI(1)) << "the second finger on the field";
    EXPECT_FALSE(presentation.isPointerOverUI(2)) << "no such finger";
}

TEST_F(UiFixture, ATapOnAButtonCallsItsOperationOnce) {
    load();
    // The tap is at the middle of the button, where the label lies on top, so the label must let
    // it through.
    play(R"({"frame": 2, "pointer": "tap", "x": 270, "y": 480})", 5);
    EXPECT_EQ(clicks(), 1u);
}

TEST_F(UiFixture, ATouchTapCountsAsATap) {
    load();
    // A count of exactly one also shows that a touch is not handled a second time as a pointer
    // tap.
    play(R"({"frame": 2, "touch": "tap", "finger": 0, "x": 250, "y": 470})", 5);
    EXPECT_EQ(clicks(), 1u);
}

TEST(UiButton, OnlyAPressAndReleaseOverTheSameInteractableButtonIsATap) {
    struct Case {
        const char* what;
        const char* script;
    };
    // In the two-step scripts the press is at frame 2 and the end at frame 4, so a frame passes
    // with the button held. Each script breaks one condition of a tap and leaves the others as
    // they are.
    const Case cases[] = {
        {"released off the button",
         "{\"frame\": 2, \"pointer\": \"down\", \"x\": 270, \"y\": 480}\n"
         "{\"frame\": 4, \"pointer\": \"up\", \"x\": 500, \"y\": 100}"},
        {"pressed off the button, released on it",
         "{\"frame\": 2, \"pointer\": \"down\", \"x\": 150, \"y\": 400}\n"
         "{\"frame\": 4, \"pointer\": \"up\", \"x\": 270, \"y\": 480}"},
        {"a touch cancelled over the button",
         "{\"frame\": 2, \"touch\": \"began\", \"finger\": 0, \"x\": 270, \"y\": 480}\n"
         "{\"frame\": 4, \"touch\": \"cancelled\", \"finger\": 0}"},
        {"a button that is not interactable", R"({"frame": 2, "pointer": "tap", "x": 270, "y": 580})"},
        {"the panel under the button", R"({"frame": 2, "pointer": "tap", "x": 150, "y": 400})"},
    };
    for (const Case& c : cases) {
        // A new scene for each case starts the frame count again, which lets every script begin at
        // frame 2, and keeps a press left over from one case out of the next.
        UiScene scene;
        scene.load();
        scene.play(c.script, 5);
        EXPECT_EQ(scene.clicks(), 0u) << c.what;
    }
}

TEST_F(UiFixture, AHealthBarSitsOverItsUnitAndTakesNoTaps) {
    load();
    Entity& unit = *world.findByName("Unit");
    auto* bar = world.findByName("Bar")->getComponent<HealthBar>();
    EXPECT_FLOAT_EQ(bar->fraction(), 0.75f);
    bar->updateBar(1, 4);
    EXPECT_FLOAT_EQ(bar->fraction(), 0.25f);
    // Half height 5 on 960 pixels: 96 pixels a unit; the bar sits 0.5 above the unit.
    auto centre = [&] {
        // The view and the rectangle are worked out anew at each call, so the lambda follows the
        // unit when it moves. It needs a main camera, as the optional is dereferenced unchecked.
        std::optional<View> view = presentation.mainView();
        ScreenRect r = bar->placement(presentation.viewport(), &*view)->rect;
        return Vec2{r.x + r.w / 2, r.y + r.h / 2};
    };
    // The unit stands at world (2, 2) and the bar's centre at (2, 2.5): pixel (270 + 192, 480 -
    // 240) = (462, 240).
    EXPECT_NEAR(centre().x, 270 + 2 * 96, 0.01);
    EXPECT_NEAR(centre().y, 480 - 2.5 * 96, 0.01);
    // The unit moves without a frame being run, so placement() must read its current position. The
    // bar's centre is then at (270, 432), which is on the panel but above the button's top edge at
    // 450.
    unit.setPosition({0, 0, 0});
    EXPECT_NEAR(centre().x, 270, 0.01);
    EXPECT_NEAR(centre().y, 480 - 0.5 * 96, 0.01);
    EXPECT_EQ(hitsAt(centre()), Names{"Panel"}) << "the bar takes no hit; the panel below it does";
}
