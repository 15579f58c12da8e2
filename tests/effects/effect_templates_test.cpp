// The authored effect templates and the effects that animations drive, loaded
// from real files.
#include <gtest/gtest.h>

#include <string>

#include "effects/disapear_animation.h"
#include "engine/animation/animator.h"
#include "engine/data/assets.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "support/test_world.h"

using engine::Entity;

// Each template is sampled three times. For the 0.2 s spark: after one frame it shows its first
// picture, 0.15 s later it must still exist with its last one, and another 0.1 s takes it past its
// end, so it must be gone.
TEST(EffectTemplates, HitBlastAndDeathEffectsPlayTheirFramesAndTheLastRemovesThem) {
    struct Row {
        const char* file;
        double life;  // the length of its one clip
        const char* firstFrame;
        const char* lastFrame;
    };
    const Row rows[] = {{"templates/units/DeathPuff.json", 0.5, "art/fx/death_puff_0.png", "art/fx/death_puff_4.png"},
                        {"templates/combat/HitSpark.json", 0.2, "art/fx/hit_spark_0.png", "art/fx/hit_spark_3.png"},
                        {"templates/combat/Blast.json", 0.4, "art/fx/explosion_0.png", "art/fx/explosion_5.png"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        // A new world and log for each row keep one effect's entities and errors from counting
        // against the next.
        testing_support::TestWorld t;
        engine::LogCapture log;
        Entity& e = engine::instantiate(*t.world, *t.assets.loadTemplate(row.file), {1, 2, 0}, 0);
        // The effect destroys its own entity, after which `e` and `sprite` must not be used. The
        // ref can still be asked whether the entity exists.
        engine::EntityRef ref = e.ref();
        auto* sprite = e.getComponent<engine::SpriteRenderer>();
        ASSERT_TRUE(sprite);
        t.run(1);
        EXPECT_EQ(sprite->picture.path, row.firstFrame);
        t.runSeconds(row.life - 0.05);
        // Stops the test before the next line reads the sprite of an entity that is gone. It also
        // ends the loop, so the rows after a failing one are not run.
        ASSERT_TRUE(ref.exists()) << "gone too early";
        EXPECT_EQ(sprite->picture.path, row.lastFrame);
        t.runSeconds(0.1);
        EXPECT_FALSE(ref.exists()) << "still there after " << row.life << " s";
        EXPECT_EQ(log.errorCount(), 0u) << log.joined();
    }
}

// Here the removal comes from an event in the clip, so besides the timing the test checks that the
// animator is in a state carrying the DisapearAnimation marker. For the 0.35 s clip the entity
// must survive one frame plus 0.3 s and be gone 0.1 s later.
TEST(EffectTemplates, EffectsInADisappearingStateRemoveThemselvesByTheEventOfTheirLastFrame) {
    struct Row {
        const char* file;
        double clip;
    };
    const Row rows[] = {{"templates/hazards/Splash.json", 0.4}, {"templates/hazards/TomatoSplash.json", 0.35}};
    for (const Row& row : rows) {
        testing_support::TestWorld t;
        engine::LogCapture log;
        Entity& e = engine::instantiate(*t.world, *t.assets.loadTemplate(row.file), {1, 2, 0}, 0);
        engine::EntityRef ref = e.ref();
        auto* animator = e.getComponent<engine::Animator>();
        ASSERT_TRUE(animator) << row.file;
        t.run(1);
        EXPECT_TRUE(animator->inStateMarkedBy<game::DisapearAnimation>()) << row.file;
        t.runSeconds(row.clip - 0.05);
        EXPECT_TRUE(ref.exists()) << row.file << " gone before its last frame";
        t.runSeconds(0.1);
        EXPECT_FALSE(ref.exists()) << row.file << " still there after its clip";
        EXPECT_EQ(log.errorCount(), 0u) << row.file << "\n" << log.joined();
    }
}

TEST(EffectTemplates, APausedGameKeepsItsEffectsOnTheirFrame) {
    testing_support::TestWorld t;
    Entity& e = engine::instantiate(*t.world, *t.assets.loadTemplate("templates/combat/HitSpark.json"), {0, 0, 0}, 0);
    engine::EntityRef ref = e.ref();
    // Set before the first frame runs, so no game time has passed at all. One second is five times
    // the spark's 0.2 s life, yet the first picture must still be showing.
    t.world->clock().setTimeScale(0);
    t.runSeconds(1);
    ASSERT_TRUE(ref.exists());
    EXPECT_EQ(e.getComponent<engine::SpriteRenderer>()->picture.path, "art/fx/hit_spark_0.png");
    t.world->clock().setTimeScale(1);
    // 0.3 s covers the whole 0.2 s clip, which has to play from its beginning because the pause
    // used up none of it.
    t.runSeconds(0.3);
    EXPECT_FALSE(ref.exists());
}

namespace {

// A red fill that starts "loosing", and a message whose animation ends with
// an event that removes it.
struct AnimatedEffects : ::testing::Test {
    testing_support::TempDir dir;
    // The tests build their world on this directory in their bodies, after SetUp, so all the files
    // are in place before anything is loaded from them.
    void SetUp() override {
        dir.write("layers.json", R"({"layers": ["Default"], "meets": {}})");
        // With `loosing` true by default, Calm would be left for Loosing at once. No transition
        // leads back, so an animator found in Calm later can never have left it.
        dir.write("anim/RedFill.json", R"({"type": "AnimatorController",
            "parameters": [{"name": "loosing", "kind": "Bool", "default": 1}],
            "states": [{"name": "Calm", "length": 1}, {"name": "Loosing", "length": 1}],
            "transitions": [{"from": "Calm", "to": "Loosing",
                             "conditions": [{"parameter": "loosing", "mode": "If"}]}]})");
        // The event sits at 0.5, the very end of a clip that doesn't loop, so it must still fire
        // when the clip stops there rather than passes on.
        dir.write("anim/Vanish.json", R"({"type": "AnimatorController",
            "states": [{"name": "Shown", "length": 0.5, "loop": false,
                        "events": [{"time": 0.5, "component": "Disapear", "operation": "selfDestroy"}]}]})");
        dir.write("templates/RedFill.json", R"({"name": "RedFill", "components":
            {"Animator": {"controller": "anim/RedFill.json"}, "red_fill_animation": {}}})");
        // The entity carries the Disapear component itself, because the clip's event calls its
        // operation by that component name.
        dir.write("templates/Message.json", R"({"name": "Message", "components":
            {"Animator": {"controller": "anim/Vanish.json"}, "Disapear": {}}})");
    }
};

}  // namespace

TEST_F(AnimatedEffects, TheRedFillClearsLoosingAtItsStartSoItsAnimatorStaysCalm) {
    testing_support::TestWorld t(dir.path().string());
    Entity& e = engine::instantiate(*t.world, *t.assets.loadTemplate("templates/RedFill.json"));
    auto* animator = e.getComponent<engine::Animator>();
    // Read before any frame has run: the component clears the parameter at its start, not while
    // the template is being instantiated.
    EXPECT_TRUE(animator->getBool("loosing")) << "the controller's own default";
    t.runSeconds(0.5);
    EXPECT_FALSE(animator->getBool("loosing"));
    EXPECT_EQ(animator->currentState(), "Calm");
}

TEST_F(AnimatedEffects, AnAnimationEventCallingSelfDestroyRemovesTheEntityAtItsTime) {
    testing_support::TestWorld t(dir.path().string());
    engine::LogCapture log;
    engine::EntityRef ref = engine::instantiate(*t.world, *t.assets.loadTemplate("templates/Message.json")).ref();
    // 0.45 s stays short of the event at 0.5 s, and the 0.1 s below carries the clip to 0.55 s,
    // past it.
    t.runSeconds(0.45);
    EXPECT_TRUE(ref.exists());
    t.runSeconds(0.1);
    EXPECT_FALSE(ref.exists());
    EXPECT_EQ(log.errorCount(), 0u) << log.joined();
}

// Every template holds one effect and lacks what it works on: a sprite for Blink, an image for
// FadeOut, an animator for the red fill. The effect must report that and leave its entity active.
TEST(EffectsWithoutTheirPiece, LogWhatIsMissingAndLeaveTheEntityAlone) {
    const char* templates[] = {R"({"name": "NoSprite", "components": {"Blink": {}}})",
                               R"({"name": "NoImage", "components": {"FadeOut": {}}})",
                               R"({"name": "NoAnimator", "components": {"red_fill_animation": {}}})"};
    for (const char* json : templates) {
        testing_support::TempDir dir;
        dir.write("layers.json", R"({"layers": ["Default"], "meets": {}})");
        dir.write("templates/E.json", json);
        testing_support::TestWorld t(dir.path().string());
        engine::LogCapture log;
        Entity& e = engine::instantiate(*t.world, *t.assets.loadTemplate("templates/E.json"));
        // Half a second is many frames and more than two blink intervals of 0.2 s, so the single
        // error expected below also shows that the message isn't repeated each frame or interval.
        t.runSeconds(0.5);
        EXPECT_EQ(log.errorCount(), 1u) << json << "\n" << log.joined();
        EXPECT_NE(log.joined().find(e.name()), std::string::npos) << "the line names the entity";
        EXPECT_TRUE(e.activeSelf()) << json;
    }
}
