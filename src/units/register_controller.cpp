/*
 * Enters the unit controller and the two debuff components into a registry, and hooks the units
 * list into the run report.
 */
#include "units/register_controller.h"

#include <mutex>

#include "combat/active_debuff_on_enter.h"
#include "combat/slow_debuff.h"
#include "platform/registry.h"
#include "platform/report.h"
#include "units/hero_unit_report.h"
#include "units/hero_unit.h"

namespace game {

void registerControllerComponents(engine::Registry& registry) {
    registry.component<HeroUnit>("HeroUnit");
    registry.component<SlowDebuff>("SlowDebuff");
    registry.component<ActiveDebuffOnEnter>("ActiveDebuffOnEnter");
    // The report's contributors are process-wide; every registry registers again.
    static std::once_flag reportAdded;
    // With two registries the components are entered twice but reportUnits once; a second addition
    // would list it twice.
    std::call_once(reportAdded, [] { engine::addReportContributor(reportUnits); });
}

}  // namespace game
