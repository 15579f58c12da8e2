// The falling tomato of assets/ on a real field: it falls onto its shadow,
// its explosion decides by its attacker whom it hurts, and it always leaves
// its splash and its stain and takes itself, its shadow and its root away.
#include <gtest/gtest.h>

#include <string>

#include "combat/projectile_explosion.h"
#include "effects/disapear_animation.h"
#include "engine/animation/animator.h"
#include "hazard_field.h"
#include "units/health.h"

using engine::Entity;
using hazard_testing::HazardField;

// Drops one tomato on a hero in a new field for each kind of attacker, and compares the hero's
// health before, during and after the fall. The attacker decides only the damage: 2 from the
// untagged root or an enemy, 0 from a fellow hero. Splash, stain and the removal of all three
// tomato entities are expected in each row.
TEST(FallenTomato, LandsOnItsShadowAndHurtsOnlyEnemiesOfItsAttacker) {
    enum class Attacker { TemplateRoot, Friend, Enemy };
    const struct {
        const char* label;
        Attacker attacker;
        float damage;
    } rows[] = {{"its untagged root: every unit is an enemy", Attacker::TemplateRoot, 2},
                {"a hero: the hero below is a friend", Attacker::Friend, 0},
                {"an enemy", Attacker::Enemy, 2}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        HazardField f;
        Entity& victim = f.hero({1, -1, 0});
        // The attacker stands more than five units from the victim, so it serves as the owner of
        // the explosion without taking part in the landing.
        Entity& friendOrFoe = row.attacker == Attacker::Enemy ? f.spawn("templates/units/enemies/Enemy100.json", {4, 4, 0})
                                                              : f.hero({-4, 4, 0}, 1);
        // Lets the new units run their first frames before their health is read as the baseline.
        f.run(2);
        auto& health = *victim.getComponentInChildren<game::Health>();
        float before = health.GetCurrentHealth();
        Entity& drop = f.spawn("templates/hazards/FallingTomato.json", {1, -1, 0});
        // Kept as refs because all three entities are gone by the end: a ref can still be asked
        // whether its entity exists, where a plain reference would dangle.
        engine::EntityRef root = drop.ref(), shadow = drop.childByName("Shadow")->ref(),
                          tomato = drop.childByName("Tomato")->ref();
        // The first row leaves the attacker as the template set it; the others replace it before
        // the tomato has run a frame.
        if (row.attacker != Attacker::TemplateRoot)
            tomato->getComponent<game::ProjectileExplosion>()->attacker = friendOrFoe.ref();
        f.runSeconds(0.9);
        ASSERT_TRUE(tomato.exists()) << "still falling";
        EXPECT_LT(tomato->position().y, 2 - 1);
        // Passing over the hero on the way down costs nothing; the damage comes with the landing.
        EXPECT_EQ(health.GetCurrentHealth(), before);
        f.runSeconds(0.5);
        EXPECT_FALSE(tomato.exists() || shadow.exists() || root.exists()) << "landed and gone";
        // Exact equality also shows that the explosion hurts once, not on several frames.
        EXPECT_EQ(health.GetCurrentHealth(), before - row.damage);
        EXPECT_EQ(f.countNamed("TomatoStain"), 1);
        Entity* splash = f.t.world->findByName("TomatoSplash");
        ASSERT_TRUE(splash) << "its explosion effect";
        EXPECT_TRUE(splash->getComponent<engine::Animator>()->inStateMarkedBy<game::DisapearAnimation>());
        EXPECT_EQ(f.log.errorCount(), 0u) << f.log.joined();
    }
}
