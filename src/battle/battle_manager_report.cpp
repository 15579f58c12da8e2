/*
 * Writes a snapshot of the running battle under the "battle" key of a JSON report. Without a
 * battle manager the report stays untouched. The manager supplies the score, heroes and selection;
 * team points and remaining seconds get their keys only when their components are found, while
 * outcome and stars are written either way, as "none" and 0 without an end panel.
 */
#include "battle/battle_manager_report.h"

#include <nlohmann/json.hpp>

#include "battle/battle_manager.h"
#include "battle/control_points_manager.h"
#include "foundation/team.h"
#include "objectives/end_game.h"
#include "objectives/timer_countdown.h"
#include "engine/core/entity.h"
#include "engine/core/world.h"
#include "units/hero_unit.h"

namespace game {

void reportBattle(engine::World& world, nlohmann::json& report) {
    BattleManager* manager = BattleManager::Instance(world);
    if (!manager) return;
    nlohmann::json heroes = nlohmann::json::array();
    for (engine::EntityRef hero : manager->getHeroes()) {
        // An empty reference adds no entry, so an index in this array need not match the one in
        // the manager's list. Inactive heroes stay in, marked by "active".
        if (!hero) continue;
        engine::Vec3 at = hero->position();
        heroes.push_back({{"name", hero->name()}, {"x", at.x}, {"y", at.y}, {"active", hero->activeInHierarchy()}});
    }
    HeroUnit* selected = manager->currentUnit();
    nlohmann::json battle{{"score", manager->currentGameScore()},
                          {"heroes", std::move(heroes)},
                          {"selected", selected ? selected->entity().name() : ""}};
    if (auto* points = world.findComponent<ControlPointsManager>()) {
        battle["hero_points"] = points->GetTeamBalance(static_cast<int>(Team::HeroUnit));
        battle["enemy_points"] = points->GetTeamBalance(static_cast<int>(Team::EnemyUnit));
    }
    // The end panel is inactive, and so not found, until the battle is decided.
    const EndGame* end = world.findComponent<EndGame>();
    const MatchOutcome outcome = end ? end->outcome() : MatchOutcome::None;
    battle["outcome"] = outcome == MatchOutcome::Won ? "won" : outcome == MatchOutcome::Lost ? "lost" : "none";
    battle["stars"] = end ? end->stars() : 0;
    if (auto* timer = world.findComponent<TimerCountdown>()) battle["seconds_left"] = timer->secondsLeft;
    report["battle"] = std::move(battle);
}

}  // namespace game
