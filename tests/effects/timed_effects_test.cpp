// The timed effects on real entities of a real world, at a fixed 60 frames a
// second, so that 12 frames are 0.2 s of game time.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "effects/blink.h"
#include "effects/change_scale_over_time.h"
#include "effects/fade_out.h"
#include "effects/self_destroy_after.h"
#include "effects/self_disable_after_delay.h"
#include "effects/temp_active.h"
#include "engine/core/entity.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_image.h"
#include "support/test_world.h"

using engine::Entity;

namespace {

// Every test gets its own world, so the game clock starts from 0 and frame counts can be read as
// absolute times. SelfDisableAfterDelay in particular depends on that.
struct TimedEffects : ::testing::Test {
    testing_support::TestWorld t;
    Entity& make(const char* name) { return t.world->createEntity(name); }
    double clock() const { return t.world->clock().gameClock(); }
};

}  // namespace

TEST_F(TimedEffects, ABlinkingSpriteIsHiddenAtPoint2ShownAtPoint4AndHiddenAgainAtPoint6) {
    Entity& e = make("blinker");
    auto& sprite = e.addComponent<engine::SpriteRenderer>();
    e.addComponent<game::Blink>();
    struct Row {
        int frame;
        bool visible;
    };
    // Each flip is checked on the frame before it and on the frame itself: 12 / 60 = 0.2 s, 24 /
    // 60 = 0.4 s, 36 / 60 = 0.6 s. A flip one frame early or late fails a row.
    const Row rows[] = {{11, true}, {12, false}, {23, false}, {24, true}, {35, true}, {36, false}};
    int done = 0;
    for (const Row& row : rows) {
        // Rows give absolute frames while `run` takes a number of further frames, so the rows must
        // be in rising order: 11 first, then 12 - 11 = 1, then 23 - 12 = 11.
        t.run(row.frame - done);
        done = row.frame;
        EXPECT_EQ(sprite.visible, row.visible) << "at " << clock() << " s (frame " << row.frame << ")";
    }
}

TEST_F(TimedEffects, ASpriteSwitchedOffWhileHiddenComesBackHiddenAndIsShownOneIntervalLater) {
    Entity& e = make("blinker");
    auto& sprite = e.addComponent<engine::SpriteRenderer>();
    e.addComponent<game::Blink>();
    // Frame 18 lies halfway between the flip that hides the sprite at 12 and the one due at 24.
    t.run(18);
    ASSERT_FALSE(sprite.visible);
    e.setActive(false);
    t.run(60);
    e.setActive(true);
    EXPECT_FALSE(sprite.visible) << "the enable leaves the flag alone";
    // After the enable the count starts afresh. Had it resumed with the 6 frames left from before,
    // the sprite would already be visible within these 11.
    t.run(11);
    EXPECT_FALSE(sprite.visible) << "no flip before a whole interval";
    t.run(1);
    EXPECT_TRUE(sprite.visible);
}

TEST_F(TimedEffects, ReEnablingTheBlinkAloneKeepsOneFlipPerInterval) {
    Entity& e = make("blinker");
    auto& sprite = e.addComponent<engine::SpriteRenderer>();
    auto& blink = e.addComponent<game::Blink>();
    t.run(6);
    // Six frames into the first interval, the old count would flip at frame 12 and the new one at
    // 6 + 12 = 18. Checking at both frames shows that just the new one runs; with both alive the
    // sprite would also change at 12.
    blink.setEnabled(false);
    blink.setEnabled(true);
    t.run(6);
    EXPECT_TRUE(sprite.visible) << "the first count was stopped, not left to flip at 0.2 s";
    t.run(6);
    EXPECT_FALSE(sprite.visible) << "one interval after the re-enable";
}

TEST_F(TimedEffects, FadeRate1TakesAChildsOpaqueImageToAlpha0InOneSecondAndLeavesItThere) {
    Entity& e = make("message");
    auto& image = make("picture").addComponent<engine::UIImage>();
    // The fade sits on the parent and the image on a child, so the effect has to look below its
    // own entity. The link is made before the fade is added, so the image is there to be found.
    image.entity().setParent(&e);
    image.color = {0.2f, 0.4f, 0.6f, 1};
    e.addComponent<game::FadeOut>();
    t.runSeconds(0.5);
    EXPECT_NEAR(image.color.a, 0.5f, 1e-4f);
    t.runSeconds(0.5);
    // Half of one 8-bit step is 0.5 / 255, about 0.002, and an alpha below it rounds to 0 on such
    // a display. Sixty added frame times need not make exactly 1, so no exact 0 is asked for yet.
    EXPECT_LT(image.color.a, 0.5f / 255) << "invisible after one second, to the last rounding of the frame times";
    t.runSeconds(1);
    // Exact equality is right here: after the extra second the alpha has to be held at 0, not
    // carried on to about -1.
    EXPECT_EQ(image.color, (engine::Color{0.2f, 0.4f, 0.6f, 0})) << "stays at 0; the colour is kept";
}

TEST_F(TimedEffects, ShowingATempActiveEntityAgainCountsAFullDurationFromTheSecondShowing) {
    Entity& e = make("hint");
    e.addComponent<game::TempActive>();
    // 30 of the 60 frames are used before the entity is hidden. If that count survived, the entity
    // would go off during the second showing, well before the 59 frames checked below.
    t.run(30);
    e.setActive(false);
    t.run(15);
    e.setActive(true);
    t.run(59);
    EXPECT_TRUE(e.activeSelf()) << "the first count would have ended at 1 s; now " << clock();
    t.run(1);
    EXPECT_FALSE(e.activeSelf()) << "one second after the second showing";
}

TEST_F(TimedEffects, SelfDisableAfterDelayComparesWithTheGameClockNotTheTimeShown) {
    Entity& early = make("shown from the start");
    early.addComponent<game::SelfDisableAfterDelay>();
    Entity& late = make("shown later");
    late.addComponent<game::SelfDisableAfterDelay>();
    // Inactive from the beginning, so it has been shown for no time at all when it is switched on
    // at about 1.5 s.
    late.setActive(false);

    // 60 frames bring the clock to 1 s, the component's default delay. The comparison is strict,
    // so the entity goes off on frame 61.
    t.run(60);
    EXPECT_TRUE(early.activeSelf()) << "the clock at exactly 1 s is not past 1 s";
    t.run(1);
    EXPECT_FALSE(early.activeSelf());

    t.runSeconds(0.5);
    // The clock stands at 91 frames, about 1.52 s, already past the delay, so one frame is enough
    // to switch the entity off. A delay counted from the showing would leave it on for another
    // second.
    late.setActive(true);
    t.run(1);
    EXPECT_FALSE(late.activeSelf()) << "switched off in its first frame";
}

TEST_F(TimedEffects, SelfDestroyAfterRemovesItsEntityOnceItsDurationHasPassed) {
    Entity& e = make("puff");
    e.addComponent<game::SelfDestroyAfter>().destroyAfterThisDuration = 0.5;
    // Taken while the entity lives, since `e` itself can't be used once the entity has been
    // removed.
    engine::EntityRef ref = e.ref();
    t.runSeconds(0.5);
    EXPECT_TRUE(ref.exists());
    t.runSeconds(0.05);
    EXPECT_FALSE(ref.exists());
}

TEST_F(TimedEffects, ChangeScaleOverTimeChangesAllThreeAxesAndShrinksThroughZeroIntoNegativeScale) {
    struct Row {
        float rate;
        double seconds;
        float scale;
    };
    // The expected scale is 1 + rate * seconds, starting from the default of 1: for the last row 1
    // + (-2 * 1.5) = -2. Nothing stops the shrinking at 0.
    const Row rows[] = {{0, 1, 1}, {0.5f, 1, 1.5f}, {-1, 1, 0}, {-1, 2, -1}, {-2, 1.5, -2}};
    for (const Row& row : rows) {
        Entity& e = make("grower");
        e.addComponent<game::ChangeScaleOverTime>().changeRate = row.rate;
        t.runSeconds(row.seconds);
        engine::Vec3 s = e.localScale();
        for (float axis : {s.x, s.y, s.z})
            EXPECT_NEAR(axis, row.scale, 1e-4f) << "rate " << row.rate << " for " << row.seconds << " s";
        // Without this each finished entity would go on scaling through the later rows. The next
        // row's entity starts again from scale 1, although the world's clock runs on.
        t.world->destroy(e);
        t.run(1);
    }
}

TEST_F(TimedEffects, AtTimeScale0NoTimedEffectAdvancesAndAtScale1EachOneDoes) {
    struct Row {
        std::string name;
        // `equip` adds the effect and whatever it works on, and `state` reduces its visible result
        // to one number. The test then only has to compare that number with the value noted at the
        // start.
        std::function<void(Entity&)> equip;
        std::function<double(const Entity&)> state;
    };
    auto active = [](const Entity& e) { return e.activeSelf() ? 1.0 : 0.0; };
    const std::vector<Row> rows{
        {"Blink",
         [](Entity& e) {
             e.addComponent<engine::SpriteRenderer>();
             e.addComponent<game::Blink>();
         },
         [](const Entity& e) { return e.getComponent<engine::SpriteRenderer>()->visible ? 1.0 : 0.0; }},
        {"FadeOut",
         [](Entity& e) {
             e.addComponent<engine::UIImage>();
             e.addComponent<game::FadeOut>();
         },
         [](const Entity& e) { return double(e.getComponent<engine::UIImage>()->color.a); }},
        {"TempActive", [](Entity& e) { e.addComponent<game::TempActive>(); }, active},
        {"SelfDisableAfterDelay", [](Entity& e) { e.addComponent<game::SelfDisableAfterDelay>(); }, active},
        {"SelfDestroyAfter", [](Entity& e) { e.addComponent<game::SelfDestroyAfter>(); },
         [](const Entity& e) { return e.isDestroyPending() ? 0.0 : 1.0; }},
        {"ChangeScaleOverTime", [](Entity& e) { e.addComponent<game::ChangeScaleOverTime>().changeRate = 1; },
         [](const Entity& e) { return double(e.localScale().x); }},
    };
    // The scale is 0 before any entity is made, so the values in `before` are untouched by any
    // game time.
    t.world->clock().setTimeScale(0);
    std::vector<engine::EntityRef> entities;
    std::vector<double> before;
    for (const Row& row : rows) {
        Entity& e = make(row.name.c_str());
        row.equip(e);
        entities.push_back(e.ref());
        before.push_back(row.state(e));
    }
    t.runSeconds(3);
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].state(*entities[i]), before[i]) << rows[i].name << " moved while the time scale was 0";

    // Watched frame by frame, since SelfDestroyAfter's entity is gone once done.
    t.world->clock().setTimeScale(1);
    // Once set, an entry stays true. Comparing only at the end would miss Blink: it flips every 12
    // frames, so after 72 frames it has flipped six times and looks as it did at the start.
    std::vector<bool> changed(rows.size(), false);
    // 75 frames are 1.25 s, enough for the one-second effects, which act at frames 60 and 61. The
    // check for existence comes before the state is read, because a removed entity has none to
    // read.
    for (int frame = 0; frame < 75; ++frame) {
        for (size_t i = 0; i < rows.size(); ++i)
            changed[i] = changed[i] || !entities[i].exists() || rows[i].state(*entities[i]) != before[i];
        t.run(1);
    }
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_TRUE(changed[i]) << rows[i].name << " never moved at scale 1";
}
