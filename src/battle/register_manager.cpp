/*
 * Registers the battle manager, the battle set-up and the hero pool with the given registry, and
 * the battle report once per process.
 */
#include "battle/register_manager.h"

#include <mutex>

#include "battle/battle_manager.h"
#include "battle/battle_manager_report.h"
#include "battle/heroes_pool.h"
#include "battle/units_init.h"
#include "platform/registry.h"
#include "platform/report.h"

namespace game {

void registerManagerComponents(engine::Registry& registry) {
    registry.component<BattleManager>("BattleManager");
    registry.component<UnitsInit>("UnitsInit");
    registry.dataAsset<HeroesPool>("HeroesPool");
    // The report's contributors are process-wide; every registry registers again.
    static std::once_flag reportAdded;
    // Later calls skip only this step; their registries still receive the three types above.
    std::call_once(reportAdded, [] { engine::addReportContributor(reportBattle); });
}

}  // namespace game
