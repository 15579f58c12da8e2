// The look of the units: every hero and enemy template plays its own
// animation controller (assets/anim/units/) on its sprite, and the
// controller's three parameters pick idle, walk or attack in four facings.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/entity.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/render/screenshot.h"
#include "engine/render/sprite_renderer.h"
#include "support/test_world.h"
#include "units/hero_animation_manager.h"

using engine::Animator;
using engine::Entity;
using engine::SpriteRenderer;

namespace {

// Checks the units' animation from parameters to picture: a test sets up a unit from its template,
// runs frames, and compares the controller's state and the sprite's picture path with the expected
// clip and frame. UnitLook holds one unit in its own world, and tests that set parameters first
// switch off the component that would overwrite them. The table of kinds drives the checks that
// must hold for every unit. The mirroring test needs no world and compares the image files
// themselves.
struct Kind {
    const char* templ;
    const char* art;  // its folder of assets/art/units/
};
// A template added here is covered by both the starting-look test and the mirroring test, so it
// needs left and right frames for idle, walk and attack.
const Kind kKinds[] = {
    {"templates/units/heroes/Hero0.json", "hero0"},       {"templates/units/heroes/Hero1.json", "hero1"},
    {"templates/units/heroes/Hero2.json", "hero2"},       {"templates/units/heroes/Hero3.json", "hero3"},
    {"templates/units/heroes/Hero4.json", "hero4"},       {"templates/units/heroes/Hero5.json", "hero5"},
    {"templates/units/enemies/Enemy100.json", "enemy100"}, {"templates/units/enemies/Enemy101.json", "enemy101"},
    {"templates/units/enemies/Enemy102.json", "enemy102"},
};

// Gives the path relative to the assets folder, as the sprite reports it: hero3, walk_left and 2
// become art/units/hero3/walk_left_2.png. Code that reads the file itself must put the assets
// directory in front.
std::string frame(const char* art, const char* clip, int index) {
    return fmt::format("art/units/{}/{}_{}.png", art, clip, index);
}

struct UnitLook {
    // Must stay the first member: members are initialised in declaration order, and the references
    // below are bound to objects living in this world.
    testing_support::TestWorld t;
    Entity& unit;
    Animator& animator;
    SpriteRenderer& sprite;

    // The unit is placed at 180 degrees on purpose, so that the upright check has a turned unit to
    // look at. The template must have an Animator and a SpriteRenderer on the unit or below it,
    // since both results are dereferenced unchecked.
    explicit UnitLook(const char* templ)
        : unit(engine::instantiate(*t.world, *t.assets.loadTemplate(templ), {0, 0, 0}, 180)),
          animator(*unit.getComponentInChildren<Animator>()),
          sprite(*unit.getComponentInChildren<SpriteRenderer>()) {}

    // The tests below set the parameters themselves: the unit's own feeder
    // would put the facing back from its rotator every frame.
    void driveByHand() { unit.getComponent<game::HeroAnimationManager>()->setEnabled(false); }
};

}  // namespace

TEST(UnitAnimation, EveryUnitStartsIdleFacingDownInItsOwnFramesDrawnUpright) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.templ);
        UnitLook look(kind.templ);
        look.t.run(1);
        EXPECT_EQ(look.animator.currentState(), "IdleDown");
        EXPECT_EQ(look.sprite.picture.path, frame(kind.art, "idle_down", 0));
        EXPECT_EQ(look.sprite.pixelsPerUnit, 100);
        EXPECT_TRUE(look.sprite.upright) << "a unit placed turned over is not drawn on its head";
    }
}

TEST(UnitAnimation, TheParametersPickTheClipAndTheFacing) {
    struct Case {
        bool moving;
        int direction;
        const char* state;
        const char* clip;
    };
    // Directions run 0 down, 1 right, 2 up, 3 left. The order of rows matters, because a single
    // unit goes through them all: IdleLeft to WalkDown, for example, changes both parameters at
    // once and must still arrive within one frame.
    const Case cases[] = {
        {false, 0, "IdleDown", "idle_down"}, {false, 1, "IdleRight", "idle_right"}, {false, 2, "IdleUp", "idle_up"},
        {false, 3, "IdleLeft", "idle_left"}, {true, 0, "WalkDown", "walk_down"},    {true, 1, "WalkRight", "walk_right"},
        {true, 2, "WalkUp", "walk_up"},      {true, 3, "WalkLeft", "walk_left"},
    };
    UnitLook look("templates/units/heroes/Hero3.json");
    look.driveByHand();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        look.animator.setBool("IsMoving", c.moving);
        look.animator.setInteger("Direction", c.direction);
        look.t.run(1);
        EXPECT_EQ(look.animator.currentState(), c.state) << "straight there, from whichever state came before";
        EXPECT_EQ(look.sprite.picture.path, frame("hero3", c.clip, 0));
    }
    // The last row has just entered WalkLeft at frame 0, and 0.3 s at eight frames a second is 2.4
    // frames, hence index 2.
    look.t.runSeconds(0.3);
    EXPECT_EQ(look.sprite.picture.path, frame("hero3", "walk_left", 2)) << "eight frames a second, round and round";
}

TEST(UnitAnimation, AnAttackPlaysOnceInTheFacingThenTheUnitWalksOn) {
    UnitLook look("templates/units/enemies/Enemy101.json");
    look.driveByHand();
    look.animator.setBool("IsMoving", true);
    look.animator.setInteger("Direction", 1);
    // Lets the unit settle in WalkRight first, so the attack starts from a walk and has one to
    // return to.
    look.t.run(1);
    look.animator.setTrigger("Attack");
    look.t.run(1);
    EXPECT_EQ(look.animator.currentState(), "AttackRight");
    EXPECT_EQ(look.sprite.picture.path, frame("enemy101", "attack_right", 0));
    // 0.3 s at twelve frames a second is 3.6 frames, hence index 3.
    look.t.runSeconds(0.3);
    EXPECT_EQ(look.sprite.picture.path, frame("enemy101", "attack_right", 3)) << "twelve frames a second";
    // About 0.4 s after the attack began, both the clip and the passage through idle must be over.
    // The trigger is not set again, so a trigger that stayed set would show up here as another
    // attack.
    look.t.runSeconds(0.1);
    EXPECT_EQ(look.animator.currentState(), "WalkRight") << "through the idle of its facing, back to its walk";
}

TEST(UnitAnimation, LeftFramesAreTheRightFramesMirrored) {
    for (const Kind& kind : kKinds) {
        for (const char* clip : {"idle", "walk", "attack"}) {
            SCOPED_TRACE(fmt::format("{} {}", kind.art, clip));
            // Only frame 1 of each clip is compared, one left and right pair for each kind and
            // clip.
            engine::Image right = engine::loadPng(std::string(ST_ASSETS_DIR "/") +
                                                  frame(kind.art, (std::string(clip) + "_right").c_str(), 1));
            engine::Image left = engine::loadPng(std::string(ST_ASSETS_DIR "/") +
                                                 frame(kind.art, (std::string(clip) + "_left").c_str(), 1));
            // These checks must come before the pixel loop: two empty images would pass with no
            // mismatches, and the loop uses the right image's size to index both. A failure here
            // ends the whole test, leaving later pairs unchecked.
            ASSERT_FALSE(right.empty());
            ASSERT_EQ(left.width, right.width);
            ASSERT_EQ(left.height, right.height);
            // Counting gives one failure per pair instead of one per pixel. In a picture 4 wide,
            // left column 0 is compared with right column 3, and column 1 with column 2.
            int mismatches = 0;
            for (int y = 0; y < right.height; ++y)
                for (int x = 0; x < right.width; ++x) mismatches += !(left.at(x, y) == right.at(right.width - 1 - x, y));
            EXPECT_EQ(mismatches, 0);
        }
    }
}
