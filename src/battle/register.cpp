/*
 * Ties the battle's C++ types to the names that authored data uses for them. Components, data
 * assets and one report contributor go into the registry passed in; nothing is created here.
 */
#include "battle/register.h"

#include "battle/battle_manager.h"
#include "battle/battle_manager_report.h"
#include "battle/control_points_manager.h"
#include "battle/enemy_levels.h"
#include "battle/game_speed.h"
#include "battle/hero_icon.h"
#include "battle/heroes_pool.h"
#include "battle/interaction_manager.h"
#include "battle/mouse_input_manager.h"
#include "battle/no_points_arrow.h"
#include "battle/points_meter.h"
#include "battle/respawn.h"
#include "battle/touch_input_manager.h"
#include "battle/ui_data.h"
#include "battle/ui_manager.h"
#include "battle/units_init.h"
#include "engine/data/registry.h"

namespace game {

// Each string is the name data files refer to, such as "component": "HeroIcon" in a button's
// onClick, so renaming a class must leave its string as it is unless the files change too.
void registerBattleComponents(engine::Registry& registry) {
    registry.component<BattleManager>("BattleManager");
    registry.component<ControlPointsManager>("ControlPointsManager");
    registry.component<MouseInputManager>("MouseInputManager");
    registry.component<TouchInputManager>("TouchInputManager");
    registry.component<Respawn>("Respawn");
    registry.component<UnitsInit>("UnitsInit");
    registry.component<EnemyLevels>("EnemyLevels");
    // HeroesPool and UIData derive from DataAsset and are loaded from files of their own by their
    // "type", so they are registered as assets, not as components.
    registry.dataAsset<HeroesPool>("HeroesPool");
    registry.dataAsset<UIData>("UIData");
    registry.component<UIManager>("UIManager");
    registry.component<HeroIcon>("HeroIcon");
    registry.component<InteractionManager>("InteractionManager");
    registry.component<PointsMeter>("PointsMeter");
    registry.component<NoPointsArrow>("NoPointsArrow");
    registry.component<GameSpeed>("GameSpeed");
    registry.addReportContributor(reportBattle);
}

}  // namespace game
