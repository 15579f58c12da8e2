// Teams by tag and layer name: who is whose enemy, and the names' layers.
#include <gtest/gtest.h>

#include "foundation/team_tool.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "support/test_world.h"

using game::Team;

namespace {

// Checks the team rules on entities tagged for the purpose and on the asset set's own layer table.
// Tags, layers and teams share the same names, so a team leads to its enemy's name and that name
// to a layer. The expected layer numbers come from layer(), which asks the table directly and not
// through TeamTool.
struct TeamTool : ::testing::Test {
    testing_support::TestWorld t;
    int layer(const char* name) { return t.assets.layers().index(name); }
};

}  // namespace

TEST_F(TeamTool, EnemiesAreTargetsOfATeamTagThatDiffersFromTheAttackers) {
    // Only the target has to carry a team tag: an Untagged attacker is an enemy of a HeroUnit, but
    // a HeroUnit has no enemy in Terrain or in an Untagged target.
    struct Case {
        const char* attacker;
        const char* target;
        bool enemy;
    } cases[] = {
        {"HeroUnit", "EnemyUnit", true}, {"EnemyUnit", "HeroUnit", true},  {"HeroUnit", "HeroUnit", false},
        {"EnemyUnit", "EnemyUnit", false}, {"Untagged", "HeroUnit", true}, {"HeroUnit", "Terrain", false},
        {"EnemyUnit", "Untagged", false},
    };
    for (const Case& c : cases) {
        engine::Entity& attacker = t.world->createEntity("attacker");
        engine::Entity& target = t.world->createEntity("target");
        attacker.setTag(c.attacker);
        target.setTag(c.target);
        EXPECT_EQ(game::TeamTool::isEnemy(attacker, target), c.enemy) << c.attacker << " against " << c.target;
    }
}

TEST_F(TeamTool, OnlyTheTwoTeamNamesGiveTeamsAndAnythingElseIsLoggedAsOther) {
    // Has to exist before the first call, as the line counts below cover the whole test.
    engine::LogCapture log;
    EXPECT_EQ(game::TeamTool::GetTeamByString("HeroUnit"), Team::HeroUnit);
    EXPECT_EQ(game::TeamTool::GetTeamByString("EnemyUnit"), Team::EnemyUnit);
    // Checked before the loop, so it proves that the two team names log nothing.
    EXPECT_EQ(log.lines().size(), 0u);
    // The match is exact, including case. The name "Other" is logged like an unknown one, which
    // makes three messages for three names.
    for (const char* other : {"Other", "heroUnit", ""}) {
        EXPECT_EQ(game::TeamTool::GetTeamByString(other), Team::Other) << '"' << other << '"';
    }
    EXPECT_EQ(log.count(engine::LogLevel::Message, "Gave OTHER team type"), 3u);
}

TEST_F(TeamTool, TheEnemyTeamIsTheOtherSideAndOtherHasNone) {
    EXPECT_EQ(game::TeamTool::getEnemyTeamName(Team::HeroUnit), "EnemyUnit");
    EXPECT_EQ(game::TeamTool::getEnemyTeamName(Team::EnemyUnit), "HeroUnit");
    // The result is an optional, empty for Other, so callers must test it before using the name.
    EXPECT_FALSE(game::TeamTool::getEnemyTeamName(Team::Other).has_value());
}

TEST_F(TeamTool, EnemyLayersAreTheLayersNamedAfterTheOpposingTeam) {
    // If the table lacked these names and gave -1 for them, the comparisons below could pass as -1
    // against -1, so the test stops here first.
    ASSERT_GE(layer("HeroUnit"), 0);
    ASSERT_GE(layer("EnemyUnit"), 0);
    EXPECT_EQ(game::TeamTool::getTeamLayer(*t.world, "HeroUnit"), layer("HeroUnit"));
    EXPECT_EQ(game::TeamTool::getEnemyLayer(*t.world, Team::HeroUnit), layer("EnemyUnit"));
    EXPECT_EQ(game::TeamTool::getEnemyLayer(*t.world, Team::EnemyUnit), layer("HeroUnit"));
    EXPECT_EQ(game::TeamTool::getEnemyLayer(*t.world, Team::Other), -1);
    // The overload for names takes the team's own name, not the enemy's, and gives -1 for a name
    // that is not one of the two teams.
    EXPECT_EQ(game::TeamTool::getEnemyLayer(*t.world, "HeroUnit"), layer("EnemyUnit"));
    EXPECT_EQ(game::TeamTool::getEnemyLayer(*t.world, "EnemyUnit"), layer("HeroUnit"));
    EXPECT_EQ(game::TeamTool::getEnemyLayer(*t.world, "Other"), -1);
    EXPECT_EQ(game::TeamTool::getEnemyLayer(*t.world, "Obstacle"), -1);
}
