// Animators on a real scene: parameters drive transitions, clips show their
// frames and tints, animation events call operations of components.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/data/assets.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/data/scene_manager.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_image.h"
#include "engine/core/world.h"
#include "support/recorder.h"
#include "support/test_world.h"

using namespace engine;
using testing_support::Recorder;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

// The path is joined to the macro by the compiler, which works only while ST_TEST_DATA expands to
// a string literal.
const std::string kAssets = ST_TEST_DATA "/presentation";
// One frame, added where a test waits for a moment that falls on a frame's edge, so that rounding
// cannot leave it just short.
constexpr double kDt = 1.0 / 60.0;

struct AnimatorFixture : ::testing::Test {
    AnimatorFixture() : t(kAssets, testing_support::registerTestComponents) {
        // The journal is shared by all recorders and outlives a test. It is cleared before the
        // scene loads, because an event at time 0 writes its mark during the first frame, and
        // clearing later would lose it.
        Recorder::journal().clear();
        world.scenes().loadNow(kAssets + "/scenes/Animated.json");
        t.run(1);
    }
    // Expects the entity to be in the scene and to carry an Animator; neither is checked, so a
    // wrong name is a null dereference and not a failed assertion.
    Animator& animator(const char* entity) { return *world.findByName(entity)->getComponent<Animator>(); }
    // Counts only entries equal to the label followed by ":mark", so the marks of other recorders
    // in the same scene do not mix.
    size_t marks(const std::string& label) const {
        const auto& j = Recorder::journal();
        return static_cast<size_t>(std::count(j.begin(), j.end(), label + ":mark"));
    }
    // Has to come before the reference below, which is bound to the world it owns.
    TestWorld t;
    World& world = *t.world;
};

}  // namespace

TEST_F(AnimatorFixture, ParametersDriveTransitionsBetweenStates) {
    Animator& a = animator("Walker");
    EXPECT_EQ(a.currentState(), "Idle");
    EXPECT_EQ(a.getInteger("Direction"), 1) << "the authored default";

    a.setBool("IsMoving", true);
    // Setting a parameter changes no state by itself. The transition is taken in the next frame,
    // which is why each change in this test is followed by one.
    t.run(1);
    EXPECT_EQ(a.currentState(), "Walk");
    a.setInteger("Direction", 3);
    t.run(1);
    EXPECT_EQ(a.currentState(), "Walk") << "Direction 3 does not meet Equals 2";
    a.setInteger("Direction", 2);
    t.run(1);
    EXPECT_EQ(a.currentState(), "WalkUp");
    // Direction is still 2 here, so leaving WalkUp depends on IsMoving alone.
    a.setBool("IsMoving", false);
    t.run(1);
    EXPECT_EQ(a.currentState(), "Idle");
}

TEST_F(AnimatorFixture, ATriggerFiresOneTransitionAndTheClipReturnsAtItsExitTime) {
    Animator& a = animator("Walker");
    a.setTrigger("Attack");
    t.run(1);
    EXPECT_EQ(a.currentState(), "Attack");
    t.run(1);
    EXPECT_EQ(a.currentState(), "Attack") << "the trigger was used up by the first transition";
    // Two frames at 4 a second last 0.5 s; the extra frame carries the clip over its exit time.
    t.runSeconds(0.5 + kDt);  // the clip: two frames at 4 a second
    EXPECT_EQ(a.currentState(), "Idle");
}

TEST_F(AnimatorFixture, AClipShowsItsFramesOnTheSpriteBelowTheAnimator) {
    Animator& a = animator("Walker");
    auto* sprite = world.findByName("Sprite")->getComponent<SpriteRenderer>();
    EXPECT_EQ(sprite->picture.path, "art/a.png") << "the first state's frame from the start";
    a.setBool("IsMoving", true);
    t.run(1);
    std::vector<std::string> seen;
    for (int frame = 0; frame < 24; ++frame) {  // 0.4 s of a 10 frames a second clip
        t.run(1);
        // Notes a picture only when it differs from the last one noted. At 0.1 s a picture, 0.4 s
        // holds four changes, which with the starting picture makes the five entries expected
        // below.
        if (seen.empty() || seen.back() != sprite->picture.path) seen.push_back(sprite->picture.path);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"art/a.png", "art/b.png", "art/a.png", "art/b.png", "art/a.png"}));
}

// The animator keeps the sprite it found; each way the unit's parts can
// change must send the next frame to the sprite a fresh search would find.
TEST_F(AnimatorFixture, FramesGoToTheSpriteTheUnitHasNowAfterItsPartsChange) {
    Animator& a = animator("Walker");
    Entity& walker = *world.findByName("Walker");
    a.setBool("IsMoving", true);
    t.run(1);
    // Blanks the picture and waits 0.25 s, more than two pictures of the walking clip. If the path
    // is filled again, the animator has written to this sprite; if it stays empty, its frames went
    // elsewhere or nowhere.
    auto framesReach = [&](SpriteRenderer& sprite) {
        sprite.picture = {};
        t.runSeconds(0.25);
        return !sprite.picture.path.empty();
    };

    world.destroy(*world.findByName("Sprite"));
    Entity& second = world.createEntity("Second", &walker);
    auto& secondSprite = second.addComponent<SpriteRenderer>();
    EXPECT_TRUE(framesReach(secondSprite)) << "a new child's sprite after the old child went";

    Entity& loose = world.createEntity("Loose");
    auto& looseSprite = loose.addComponent<SpriteRenderer>();
    // Looked at while the unit still has a sprite, so a path here would mean that the search
    // reaches beyond the unit's own entities.
    EXPECT_FALSE(framesReach(looseSprite)) << "an entity outside the unit";
    world.destroy(secondSprite);
    t.run(2);  // destroyed at the end of the first frame, the animator finds nothing in the second
    // The animator has just searched and found nothing. That result must not be kept, or a sprite
    // that arrives by a change of parent, with no component added, would never be noticed.
    loose.setParent(&second);
    EXPECT_TRUE(framesReach(looseSprite)) << "a sprite moved in below the unit";

    // Added while the child's sprite is still in place and working, so the animator has to give up
    // a valid find for a better one.
    auto& own = walker.addComponent<SpriteRenderer>();
    EXPECT_TRUE(framesReach(own)) << "the unit's own sprite comes before its children's";
    EXPECT_FALSE(framesReach(looseSprite));
}

TEST_F(AnimatorFixture, AnAnimationEventCallsItsOperationOnceWhenTheClipPassesIt) {
    Animator& a = animator("Walker");
    a.setTrigger("Attack");
    t.run(1);
    // With the frame that started the clip this comes to about 0.22 s, just short of the event,
    // and the next 0.1 s carries it past.
    t.runSeconds(0.2);
    EXPECT_EQ(marks("walker"), 0u) << "the event sits at 0.25 s";
    t.runSeconds(0.1);
    EXPECT_EQ(marks("walker"), 1u);
    // Runs well beyond the clip's 0.5 s and its return to Idle, so a repeat on leaving the state
    // would show as well.
    t.runSeconds(1);
    EXPECT_EQ(marks("walker"), 1u) << "a clip that does not loop passes its event once";
}

TEST_F(AnimatorFixture, AFadeTintsOverItsClipAndItsEndEventCallsTheSceneChanger) {
    Animator& a = animator("Overlay");
    auto* image = world.findByName("Overlay")->getComponent<UIImage>();
    a.setTrigger("FadeOut");
    t.run(1);
    t.runSeconds(0.5);
    // The tint goes from 0 to 1 in one second, so it is near 0.5 at the half. The tolerance of
    // 0.05 takes in the frame or so by which the clip is ahead.
    EXPECT_NEAR(image->color.a, 0.5f, 0.05f);
    EXPECT_EQ(marks("overlay"), 0u);
    t.runSeconds(0.5 + kDt);
    // Compared with the full value: the last tint must land on the end of the fade and not on the
    // frame just before it.
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    EXPECT_EQ(marks("overlay"), 1u);
}

TEST_F(AnimatorFixture, ALoopingClipCallsItsEventEachRoundAndStandsStillAtTimeScaleZero) {
    EXPECT_EQ(marks("pulse"), 1u) << "an event at time 0 fires as the clip begins";
    // The first mark came from the fixture's own frame and the rounds at 0.5 and 1.0 add two,
    // which makes three. The extra half frame keeps rounding from deciding whether the last one
    // counts.
    t.runSeconds(1.0 + kDt / 2);  // rounds begin at 0.5 and 1.0
    EXPECT_EQ(marks("pulse"), 3u);
    world.clock().setTimeScale(0);
    // Read after the pause is set and compared exactly later, since a clip that stands still must
    // not gain even a rounding error.
    double pausedAt = animator("Pulse").stateTime();
    t.runSeconds(2);
    EXPECT_EQ(marks("pulse"), 3u);
    EXPECT_EQ(animator("Pulse").stateTime(), pausedAt);
}

TEST_F(AnimatorFixture, UnknownParametersAreLoggedAndChangeNothing) {
    Animator& a = animator("Walker");
    LogCapture log;
    a.setBool("Direction", true);  // an integer parameter
    a.setTrigger("Jump");
    // Gives the animator a frame in which a wrongly accepted parameter could still cause a
    // transition.
    t.run(1);
    EXPECT_EQ(a.currentState(), "Idle");
    EXPECT_EQ(a.getInteger("Direction"), 1);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Animator on 'Walker' has no bool parameter 'Direction'"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "Animator on 'Walker' has no trigger parameter 'Jump'"));
}

TEST(AnimatorControllerFile, FaultsNameTheFileAndWhatIsWrong) {
    struct Case {
        const char* label;
        const char* controller;
        // Only a part of the message. The table's later rows include the path to the faulty value,
        // so a fault reported at the wrong place in the file fails too.
        const char* expected;
    };
    // The two numeric rows use values that a careless conversion would spoil: 4294967297 is 2^32 +
    // 1 and would wrap to 1 in 32 bits, and 1e39 is above float's largest value of about 3.4e38.
    const Case cases[] = {
        {"unknown state", R"({"type": "AnimatorController", "states": [{"name": "A", "length": 1}],
             "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
         "enters the unknown state 'B'"},
        {"condition of the wrong kind", R"({"type": "AnimatorController", "parameters": [{"name": "N", "kind": "Int"}],
             "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "N", "mode": "If"}]}]})",
         "does not suit the parameter's kind"},
        {"unknown operation", R"({"type": "AnimatorController",
             "states": [{"name": "A", "events": [{"time": 0, "component": "Recorder", "operation": "jump"}]}]})",
         "/states/0/events/0/operation"},
        {"an int argument beyond 32 bits", R"({"type": "AnimatorController", "states": [{"name": "A",
             "events": [{"time": 0, "component": "Recorder", "operation": "markInt", "arg": 4294967297}]}]})",
         "/states/0/events/0/arg: expected a 32-bit integer, got 4294967297"},
        {"a float argument beyond float's range", R"({"type": "AnimatorController", "states": [{"name": "A",
             "events": [{"time": 0, "component": "Recorder", "operation": "markFloat", "arg": 1e39}]}]})",
         "/states/0/events/0/arg: expected a finite number, got 1e+39"},
        {"no states", R"({"type": "AnimatorController"})", "it has no states"},
        {"a component named as a state behaviour",
         R"({"type": "AnimatorController", "states": [{"name": "A", "behaviours": ["Recorder"]}]})",
         "/states/0/behaviours/0: unknown state behaviour 'Recorder'"},
        {"transition without a condition", R"({"type": "AnimatorController", "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A"}]})",
         "needs conditions or an exit time"},
    };
    for (const Case& c : cases) {
        // Every case gets its own directory and world, so the same file name can hold a different
        // controller each time and nothing loaded earlier is found again.
        TempDir dir;
        dir.write("layers.json", R"({"layers": ["Default"], "meets": {}})");
        dir.write("anim/Bad.json", c.controller);
        // The smallest scene that makes the loader read the controller: one entity whose Animator
        // names it.
        auto scene = dir.write("scenes/S.json", R"({"entities": [{"name": "E",
            "components": {"Animator": {"controller": "anim/Bad.json"}}}]})");
        TestWorld t(dir.path().string(), testing_support::registerTestComponents);
        try {
            t.world->scenes().loadNow(scene.string());
            // Reached only when the load did not throw. It records the failure without leaving the
            // test, so the remaining cases still run.
            ADD_FAILURE() << c.label << ": loaded";
        } catch (const LoadError& e) {
            std::string what = e.what();
            // The scene names the controller, but the message has to name the controller's file,
            // since that is where the fault lies.
            EXPECT_NE(what.find("Bad.json"), std::string::npos) << c.label << ": " << what;
            EXPECT_NE(what.find(c.expected), std::string::npos) << c.label << ": " << what;
        }
    }
}
