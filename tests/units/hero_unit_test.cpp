// The controller's own life: start steps, activations, the start operation
// that the respawn runs again, and what it reads from the hero data.
#include <gtest/gtest.h>

#include "foundation/team_tool.h"
#include "units/hero_unit_field.h"

using engine::Entity;
using hero_testing::controller;
using hero_testing::testData;
using hero_testing::UnitField;

TEST(HeroUnit, TheStartTakesTeamTagAndLayerFromTheHeroDataAndAsksForThreeHundredFrames) {
    UnitField f;
    Entity& unit = f.spawn(testData("Mislabelled.json"), {0, 0, 0});  // authored as a hero
    f.t.run(1);
    EXPECT_EQ(controller(unit).team(), game::Team::EnemyUnit);
    EXPECT_EQ(unit.tag(), "EnemyUnit");
    EXPECT_EQ(unit.layer(), game::TeamTool::getTeamLayer(*f.t.world, "EnemyUnit"));
    EXPECT_EQ(f.t.world->clock().targetFrameRate(), 300);
    EXPECT_EQ(controller(unit).getId(), 101);
}

TEST(HeroUnit, OnRespawnIsRaisedAtEveryActivationTheFirstIncluded) {
    UnitField f;
    // Built under an inactive holder, the unit is first activated with it.
    Entity& holder = f.t.world->createEntity("Holder");
    holder.setActive(false);
    Entity& unit = engine::instantiate(*f.t.world, *f.t.assets.loadTemplate("templates/units/heroes/Hero1.json"), &holder);
    std::vector<engine::EntityRef> raised;
    engine::Connection heard = controller(unit).OnRespawn.subscribe([&](engine::EntityRef e) { raised.push_back(e); });
    holder.setActive(true);
    EXPECT_EQ(raised.size(), 1u);

    unit.setActive(false);
    unit.setActive(true);
    ASSERT_EQ(raised.size(), 2u);
    for (engine::EntityRef e : raised) EXPECT_TRUE(e == unit.ref()) << "raised with the unit's own entity";
}

TEST(HeroUnit, TheStartOperationAfterAReturnRunsOneReevaluationThatAttacksAgain) {
    UnitField f;
    Entity& hero = f.hero({0, 0, 0});
    Entity& enemy = f.dummy({3, 0, 0});
    hero_testing::Hits hits(enemy);
    f.t.run(2);
    ASSERT_TRUE(f.runUntil([&] { return hits.count > 0; }, 3));

    // What the respawn does: death ends every routine of the unit; back
    // after a while, the unit starts again with full health.
    hero_testing::health(hero).TakeDamage(1000);
    ASSERT_FALSE(hero.activeSelf());
    f.t.runSeconds(1);
    hero.setActive(true);
    controller(hero).Start();
    controller(hero).Start();  // a second run keeps a single re-evaluation
    EXPECT_EQ(f.t.world->liveRoutineCount(), 1u) << "the re-evaluation, and nothing else yet";
    hero_testing::health(hero).ResetHealth();
    hero_testing::Shots shots(hero);
    EXPECT_TRUE(f.runUntil([&] { return shots.count > 0; }, 3)) << "the re-evaluation finds the enemy again";
}

TEST(HeroUnit, TheIdAndThePictureComeFromTheHeroData) {
    UnitField f;
    Entity& hero = f.hero({0, 0, 0}, 2);
    EXPECT_EQ(controller(hero).getId(), 2);
    EXPECT_TRUE(controller(hero).getImage()) << "the portrait named by the hero data";
    EXPECT_EQ(f.log.errorCount(), 0u);

    Entity& bare = f.spawn(testData("NoData.json"), {3, 3, 0});
    EXPECT_EQ(controller(bare).getId(), -1);
    EXPECT_FALSE(controller(bare).getImage());
    EXPECT_TRUE(f.log.contains(engine::LogLevel::Error, "Could not find the unit data: NoData")) << f.log.joined();
}

// A scene that puts a controller on an entity without the unit's other parts
// (a typo in a scene file) must not bring the game down.
TEST(HeroUnit, AControllerWithoutItsPartsSaysWhatIsMissingAndTakesNoPart) {
    UnitField f;
    Entity& lone = f.t.world->createEntity("Lone");
    game::HeroUnit& unit = lone.addComponent<game::HeroUnit>();
    EXPECT_TRUE(f.log.contains(engine::LogLevel::Error, "HeroUnit on 'Lone' has no Skill; the unit takes no part"))
        << f.log.joined();
    unit.GoTo({1, 1, 0});
    unit.SetTargetObj(lone.ref());
    unit.CancelOrders();
    unit.Start();
    f.t.runSeconds(0.5);
    EXPECT_FALSE(unit.enabled());
}
