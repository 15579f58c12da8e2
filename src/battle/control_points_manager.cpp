/*
 * Charges go-to and attack orders to two per-team balances and passes an order on to the unit only
 * once its cost has been taken. Both commands take the same path: find the team's balance, try to
 * pay, then either call the hero or, for a player's order, place the marker and raise the event.
 * Orders given between two refills draw on the same remaining balance, so an earlier one can leave
 * too little for a later one.
 */
#include "battle/control_points_manager.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/data/fields.h"
#include "foundation/team.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "units/hero_unit.h"

namespace game {

const engine::FieldTable<ControlPointsManager> ControlPointsManager::fields{
    engine::field("TeamControlPointsPool", &ControlPointsManager::TeamControlPointsPool),
    engine::field("noControlPoints", &ControlPointsManager::noControlPoints)};

namespace {
// The marker of a failed attack order sits this far above the target.
constexpr engine::Vec2 kAboveTarget{0, 0.3f};
}  // namespace

void ControlPointsManager::onCreate() { _teamsCurrentControlPoints.fill(TeamControlPointsPool); }

// With a pool of 10, a balance of 9.99 and a frame of 0.02 s give 10.01, which is cut to 10.
void ControlPointsManager::onFrame() {
    float refill = world().clock().frameTime();
    for (float& balance : _teamsCurrentControlPoints)
        if (balance < TeamControlPointsPool) balance = std::min(balance + refill, TeamControlPointsPool);
}

float ControlPointsManager::GetTeamBalance(int teamNum) const {
    if (teamNum < 0 || teamNum >= static_cast<int>(_teamsCurrentControlPoints.size())) return 0;
    return _teamsCurrentControlPoints[static_cast<size_t>(teamNum)];
}

// The team value is also the array index, so it is checked before use. The pointer leads into the
// array, so paying through it changes the stored balance.
float* ControlPointsManager::balanceOf(const HeroUnit& hero) {
    int team = static_cast<int>(hero.team());
    if (team == static_cast<int>(Team::HeroUnit) || team == static_cast<int>(Team::EnemyUnit))
        return &_teamsCurrentControlPoints[static_cast<size_t>(team)];
    engine::logError(fmt::format("ControlPointsManager: '{}' is of team {}, which has no command points; order refused",
                                 hero.entity().name(), teamName(hero.team()).value_or("?")));
    return nullptr;
}

// A cost equal to the balance passes: 3 from 3 leaves 0, while 3 from 2.9 is refused and leaves
// 2.9.
bool ControlPointsManager::pay(float& balance, float cost) {
    if (balance - cost < 0) return false;
    balance -= cost;
    return true;
}

bool ControlPointsManager::CommandGoTo(HeroUnit& hero, engine::Vec2 pos, bool isAICommand) {
    float* balance = balanceOf(hero);
    if (!balance) return false;
    if (pay(*balance, hero.GetHeroCommandCost())) {
        hero.GoTo({pos.x, pos.y, 0});
        return true;
    }
    if (!isAICommand) ShowNoCtrlPointsMessage(pos);
    return false;
}

bool ControlPointsManager::CommandSetTargetToAttack(HeroUnit& hero, engine::EntityRef target, bool isAICommand) {
    engine::Entity* targetEntity = target.get();
    if (!targetEntity || !targetEntity->activeInHierarchy()) return false;
    float* balance = balanceOf(hero);
    if (!balance) return false;
    float cost = hero.GetHeroCommandCost();
    if (pay(*balance, cost)) {
        hero.SetTargetObj(target);
        return true;
    }
    if (isAICommand) return false;
    engine::logMessage(fmt::format("Team {} not enough Points: {}, cost: {}", static_cast<int>(hero.team()), *balance, cost));
    // For a target at (4, 2) the marker goes to (4, 2.3).
    ShowNoCtrlPointsMessage(targetEntity->position().xy() + kAboveTarget);
    return false;
}

void ControlPointsManager::ShowNoCtrlPointsMessage(engine::Vec2 pos) {
    if (engine::Entity* marker = noControlPoints.get()) {
        marker->setPosition({pos.x, pos.y, 0});
        marker->setActive(true);
    } else {
        engine::logError("ControlPointsManager: no noControlPoints marker to show");
    }
    // Raised even when there is no marker entity, so listeners still hear of the refusal.
    OnPlayerOrderUnpaid.raise(pos);
}

}  // namespace game
