#include "units/register.h"

#include "engine/data/registry.h"
#include "units/health.h"
#include "units/hero_unit.h"
#include "units/hero_unit_report.h"
#include "units/movment2d.h"

namespace game {

void registerUnitsComponents(engine::Registry& registry) {
    registry.component<Movment2D>("Movment2D");
    registry.component<Health>("Health");
    registry.component<HeroUnit>("HeroUnit");
    registry.addReportContributor(reportUnits);
}

}  // namespace game
