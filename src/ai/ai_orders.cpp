/*
 * Helpers shared by the enemy behaviours: one finds the pool that pays for orders, the other tells
 * how long to wait after a refused one.
 */
#include "ai/ai_orders.h"

#include <fmt/format.h>

#include "battle/control_points_manager.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "units/hero_unit.h"

namespace game {

engine::Ref<ControlPointsManager> findControlPointsManager(const engine::World& world, std::string_view who) {
    engine::Entity* holder = world.findByName("ControlPointsManager");
    ControlPointsManager* pool = holder ? holder->getComponent<ControlPointsManager>() : nullptr;
    if (!pool) engine::logError(fmt::format("{}: no ControlPointsManager in the scene; it gives no orders", who));
    return engine::refTo(pool);
}

// Takes each missing point as one second: a cost of 5 with a balance of 3 gives 2.
double secondsUntilPaid(const HeroUnit& hero, const ControlPointsManager& pool) {
    return hero.GetHeroCommandCost() - pool.GetTeamBalance(static_cast<int>(hero.team()));
}

}  // namespace game
