#pragma once
// Who is whose enemy, by the team name rule: a team's name is its units' tag
// and physics layer.
#include <optional>
#include <string_view>

#include "foundation/team.h"

namespace engine {
class Entity;
class World;
}

namespace game {

struct TeamTool {
    // False when the target bears neither team tag; otherwise true when the
    // tags differ (an untagged attacker counts as everyone's enemy).
    static bool isEnemy(const engine::Entity& attacker, const engine::Entity& target);
    // `Other`, with a log line, for anything but the two team names.
    static Team GetTeamByString(std::string_view teamName);
    // -1 when no layer of `world`'s assets has that name.
    static int getTeamLayer(engine::World& world, std::string_view teamName);
    // None for `Other`, which has no opposing team.
    static std::optional<std::string_view> getEnemyTeamName(Team myTeam);
    // -1 for `Other`.
    static int getEnemyLayer(engine::World& world, Team myTeam);
    // -1 for anything but the two team names.
    static int getEnemyLayer(engine::World& world, std::string_view myTeam);
};

}  // namespace game
