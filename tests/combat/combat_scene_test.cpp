// A whole battle in miniature from assets/scenes/CombatTest.json: a hero and
// an enemy in range of each other; test code stands in for the hero's
// controller, wiring its sensing and attacking whatever it can see.
#include <gtest/gtest.h>

#include "combat/combat_world.h"
#include "combat/skill.h"
#include "combat/target_finder.h"
#include "combat/targets_bank.h"
#include "foundation/space_cal_tool.h"
#include "engine/data/assets.h"
#include "engine/data/scene_manager.h"
#include "engine/core/world.h"
#include "units/health.h"

using combat_testing::CombatWorld;
using engine::Entity;
using engine::EntityRef;

namespace {

struct CombatScene : ::testing::Test {
    CombatScene() {
        CombatWorld::wireSensing(shooter);
        listening.push_back(skill.OnAttack.subscribe([this](EntityRef, engine::Vec3) { ++shots; }));
        auto& health = *target.getComponentInChildren<game::Health>();
        listening.push_back(health.OnHit.subscribe([this](EntityRef, float left) { healthAfterHits.push_back(left); }));
        listening.push_back(health.OnDeath.subscribe([this](EntityRef) { ++deaths; }));
    }

    // What the unit controller does while it stands: turn to the first
    // attackable enemy of the bank and ask the skill to attack.
    void play(double seconds) {
        double end = c.world.clock().realTime() + seconds;
        while (c.world.clock().realTime() < end) {
            c.t.run(1);
            EntityRef enemy = finder.findAnAttackableTarget(bank.GetTargetsList(), skill);
            if (!enemy) continue;
            engine::Vec2 toEnemy = enemy->position().xy() - shooter.position().xy();
            shooter.childByName("Rotator")->setRotation(game::SpaceCalTool::FacingRotation(toEnemy).eulerZ());
            skill.attack();
        }
    }

    CombatWorld c;
    bool loaded = (c.world.scenes().loadNow(c.t.assets.fullPath("scenes/CombatTest.json")), true);
    Entity& shooter = *c.world.findByName("Shooter");
    Entity& target = *c.world.findByName("Target");
    game::Skill& skill = *shooter.getComponent<game::Skill>();
    game::TargetsBank& bank = *shooter.getComponent<game::TargetsBank>();
    game::TargetFinder& finder = *shooter.getComponent<game::TargetFinder>();
    int shots = 0;
    int deaths = 0;
    std::vector<float> healthAfterHits;
    std::vector<engine::Connection> listening;
};

}  // namespace

TEST_F(CombatScene, TheShooterFiresOnCooldownAndKillsTheTargetWithTheHeroDatasDamage) {
    play(1.05);
    EXPECT_TRUE(bank.isTargetInBank(target.ref())) << "sensed through the real trigger areas";
    EXPECT_EQ(shots, 1) << "the first shot once the clock has passed the 1 s cooldown";
    EXPECT_TRUE(healthAfterHits.empty()) << "the shot is still on its way";
    play(1.45);
    EXPECT_EQ(shots, 2) << "the next a second later";
    EXPECT_EQ(healthAfterHits.size(), 2u);
    play(3.5);
    // 9 hit points, 3 per hit: the third hit kills, and a dead target is no
    // longer attackable, so the shooting stops.
    EXPECT_EQ(healthAfterHits, (std::vector<float>{6, 3, 0}));
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(shots, 3);
    EXPECT_FALSE(target.activeSelf());
}

TEST_F(CombatScene, AnObstacleBetweenThemStopsAllFire) {
    for (Entity* e : c.world.allEntities())
        if (e->name() == "Wall") e->setActive(true);
    play(5);
    EXPECT_TRUE(bank.isTargetInBank(target.ref())) << "still in sight range, only hidden";
    EXPECT_EQ(shots, 0);
    EXPECT_TRUE(healthAfterHits.empty());
}
