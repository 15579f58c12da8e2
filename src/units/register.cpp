/*
 * Registers components that units are built from, and the slow debuff, each under a string equal
 * to its class name, and adds the units list to the run report.
 */
#include "units/register.h"

#include "engine/data/registry.h"
#include "units/health.h"
#include "units/hero_animation_manager.h"
#include "units/hero_unit.h"
#include "units/hero_unit_report.h"
#include "units/movment2d.h"
#include "units/overlap_avoider.h"
#include "units/relative_rotate.h"
#include "units/slow_debuff.h"
#include "units/sprite_manager.h"
#include "units/unit_flash.h"

namespace game {

void registerUnitsComponents(engine::Registry& registry) {
    // The string is independent of the type: renaming the class alone leaves the registered name
    // as it was.
    registry.component<Movment2D>("Movment2D");
    registry.component<Health>("Health");
    registry.component<HeroUnit>("HeroUnit");
    registry.component<HeroAnimationManager>("HeroAnimationManager");
    registry.component<RelativeRotate>("RelativeRotate");
    registry.component<SpriteManager>("SpriteManager");
    registry.component<OverlapAvoider>("OverlapAvoider");
    registry.component<UnitFlash>("UnitFlash");
    // A debuff of combat's carriers that works on a unit's movement and tint.
    registry.component<SlowDebuff>("SlowDebuff");
    // Passed as a function, since it needs a world and a report object that are not at hand here.
    registry.addReportContributor(reportUnits);
}

}  // namespace game
