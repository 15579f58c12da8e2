/*
 * Answers who opposes whom for entities, team names and Team values, and looks up a team's physics
 * layer by its name in the world's assets. Nothing is stored between calls, and what fits neither
 * team comes back as false, Other, none or -1.
 */
#include "foundation/team_tool.h"

#include "engine/data/assets.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace game {

namespace {

constexpr std::string_view kHeroUnit = "HeroUnit";
constexpr std::string_view kEnemyUnit = "EnemyUnit";

int layerNamed(engine::World& world, std::string_view name) { return world.assets().layers().index(name); }

}  // namespace

bool TeamTool::isEnemy(const engine::Entity& attacker, const engine::Entity& target) {
    // Checking the target first keeps an untagged object from being an enemy merely because its
    // tag differs from the attacker's.
    if (!target.compareTag(kHeroUnit) && !target.compareTag(kEnemyUnit)) return false;
    return attacker.tag() != target.tag();
}

Team TeamTool::GetTeamByString(std::string_view teamName) {
    if (teamName == kHeroUnit) return Team::HeroUnit;
    if (teamName == kEnemyUnit) return Team::EnemyUnit;
    engine::logMessage("Gave OTHER team type");
    return Team::Other;
}

int TeamTool::getTeamLayer(engine::World& world, std::string_view teamName) { return layerNamed(world, teamName); }

std::optional<std::string_view> TeamTool::getEnemyTeamName(Team myTeam) {
    // Flipping the lowest bit swaps the sides: 0 becomes 1 and 1 becomes 0. Other, 2, becomes 3,
    // which teamName doesn't find, hence none. Renumbering the enumeration would break this.
    return teamName(static_cast<Team>(static_cast<int32_t>(myTeam) ^ 1));
}

int TeamTool::getEnemyLayer(engine::World& world, Team myTeam) {
    std::optional<std::string_view> enemy = getEnemyTeamName(myTeam);
    return enemy ? layerNamed(world, *enemy) : -1;
}

int TeamTool::getEnemyLayer(engine::World& world, std::string_view myTeam) {
    if (myTeam == kHeroUnit) return layerNamed(world, kEnemyUnit);
    if (myTeam == kEnemyUnit) return layerNamed(world, kHeroUnit);
    return -1;
}

}  // namespace game
