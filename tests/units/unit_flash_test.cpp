// The flash of a unit's sprite on real hero and enemy templates: a hit lights
// it up for its time, a second hit starts the time again, a unit that leaves
// play mid-flash comes back in its own colours, and a hero's kill of an enemy
// flashes the hero and plays the kill sound once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/render/sprite_renderer.h"
#include "hero_unit_field.h"
#include "sound/sound_manager.h"
#include "units/unit_flash.h"

using engine::Color;
using engine::Entity;
using hero_testing::health;
using hero_testing::sprite;

namespace {

constexpr double kFrame = 1.0 / 60;

struct Flash : ::testing::Test, hero_testing::UnitField {
    std::vector<game::Sound> played;

    Flash() {
        // Subscribed in the constructor, before a test spawns its units; the callback writes into
        // this fixture's list.
        heardSounds = game::SoundManager::Instance(*t.world)->OnPlaySound.subscribe([this](game::Sound s) { played.push_back(s); });
    }
    // Runs the unit's first frame and hands it back, so that a spawn can be wrapped in the call.
    Entity& started(Entity& unit) {
        t.run(1);
        return unit;
    }
    static game::UnitFlash& flashOf(Entity& unit) { return *unit.getComponentInChildren<game::UnitFlash>(); }
    // The flash colour's alpha alone decides: at zero nothing is laid over the picture.
    static bool lit(Entity& unit) { return sprite(unit).flash.a > 0; }
    // Rounds to whole frames, as a division that ends just below 12 would otherwise be cut to 11.
    // Counting frames also lets it run while game time stands still.
    void runFor(double seconds) { t.run(static_cast<int>(seconds / kFrame + 0.5)); }
    int killSounds() const { return static_cast<int>(std::count(played.begin(), played.end(), game::Sound::EnemyKilled)); }
    // Declared after played and so destroyed before the list its callback writes to.
    engine::Connection heardSounds;
};

}  // namespace

TEST_F(Flash, AHitLightsHeroesAndEnemiesUpForItsTimeAndLeavesTheSpriteColourAlone) {
    for (const std::string templ : {"templates/units/heroes/Hero1.json", "templates/units/enemies/Enemy101.json"}) {
        SCOPED_TRACE(templ);
        Entity& unit = started(spawn(templ, {0, 0, 0}));
        Color own = sprite(unit).color;
        float duration = flashOf(unit).duration;
        // The bounds also keep the waits below meaningful: at least 6 frames, so two less still
        // leaves 4.
        ASSERT_GE(duration, 0.1f);
        ASSERT_LE(duration, 0.15f);
        EXPECT_FALSE(lit(unit));

        health(unit).TakeDamage(1);
        // Checked without running a frame: the hit itself sets the colour.
        EXPECT_EQ(sprite(unit).flash, flashOf(unit).hitColor);
        EXPECT_EQ(sprite(unit).color, own) << "the flash goes over the picture, not into its colour";
        runFor(duration - 2 * kFrame);
        EXPECT_TRUE(lit(unit)) << "still within its time";
        // Two frames were left, so three lead one past the end.
        runFor(3 * kFrame);
        EXPECT_FALSE(lit(unit)) << "over after its time";
        EXPECT_EQ(sprite(unit).color, own);
    }
}

TEST_F(Flash, ASecondHitStartsTheTimeAgainAndThePauseHoldsIt) {
    Entity& unit = started(hero({0, 0, 0}));
    float duration = flashOf(unit).duration;
    health(unit).TakeDamage(1);
    runFor(duration - 2 * kFrame);
    health(unit).TakeDamage(1);
    // With 0.1 s, or 6 frames, this is 4 + 4 = 8 frames after the first hit, so only a restarted
    // time can still be running.
    runFor(duration - 2 * kFrame);
    EXPECT_TRUE(lit(unit)) << "the second hit's own time, not what was left of the first";

    t.world->clock().setTimeScale(0);
    // A full second of frames, far longer than the flash, yet none of its time may be used up.
    runFor(1);
    EXPECT_TRUE(lit(unit)) << "game time stands still";
    t.world->clock().setTimeScale(1);
    // The two frames left before the pause, and one more.
    runFor(3 * kFrame);
    EXPECT_FALSE(lit(unit));
}

TEST_F(Flash, AUnitLeavingPlayMidFlashComesBackInItsOwnColours) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, as the lambdas capture nothing.
        void (*leave)(Entity& unit);
    } cases[] = {
        {"killed by the hit", [](Entity& unit) { health(unit).TakeDamage(1000); }},
        {"parked by a respawn", [](Entity& unit) {
             // One point of damage lights the flash without killing, so it is the deactivation
             // that cuts it short.
             health(unit).TakeDamage(1);
             unit.setActive(false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Entity& unit = started(hero({0, 0, 0}));
        c.leave(unit);
        ASSERT_FALSE(unit.activeSelf());
        EXPECT_FALSE(lit(unit)) << "ended on the way out";
        // Longer than a flash lasts, spent out of play.
        runFor(0.5);
        unit.setActive(true);
        // The killed unit needs its health back before the last hit can be an ordinary one.
        health(unit).ResetHealth();
        t.run(1);
        EXPECT_FALSE(lit(unit));
        // The component's own state is asked as well as the sprite, so a flash still counting
        // unseen would show.
        EXPECT_FALSE(flashOf(unit).flashing());
        health(unit).TakeDamage(1);
        EXPECT_TRUE(lit(unit)) << "and flashes again at its next hit";
    }
}

TEST_F(Flash, AHerosKillOfAnEnemyFlashesTheHeroAndSoundsOnceAndOtherKillsDoNot) {
    // The same pair in both directions: flash and sound belong to a hero's kill only.
    struct Case {
        const char* killer;
        const char* victim;
        bool heroKill;
    } cases[] = {
        {"templates/units/heroes/Hero0.json", "templates/units/enemies/Enemy100.json", true},
        {"templates/units/enemies/Enemy100.json", "templates/units/heroes/Hero0.json", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.killer) + " kills " + c.victim);
        Entity& killer = spawn(c.killer, {-2, -3, 0});
        Entity& victim = started(spawn(c.victim, {2, 3, 0}));
        // Drops what was heard during the spawn and in the case before.
        played.clear();
        health(victim).TakeDamage(1, killer.ref());
        EXPECT_FALSE(lit(killer)) << "a hit that does not kill flashes only the one hit";
        health(victim).TakeDamage(1000, killer.ref());
        // The victim is already dead here, so this hit must add neither a sound nor a kill.
        health(victim).TakeDamage(1000, killer.ref());  // the same step's second lethal hit
        EXPECT_EQ(killSounds(), c.heroKill ? 1 : 0);
        EXPECT_EQ(lit(killer), c.heroKill);
        if (c.heroKill) {
            EXPECT_EQ(sprite(killer).flash, flashOf(killer).killColor);
        }
        runFor(0.2);
        EXPECT_FALSE(lit(killer));
        // The kill is counted once for either side, also for the enemy that neither flashes nor
        // sounds.
        EXPECT_EQ(hero_testing::controller(killer).kills(), 1);
    }
}
