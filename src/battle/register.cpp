#include "battle/register.h"

#include "battle/control_points_manager.h"
#include "battle/mouse_input_manager.h"
#include "battle/respawn.h"
#include "battle/touch_input_manager.h"
#include "platform/registry.h"

namespace game {

void registerBattleComponents(engine::Registry& registry) {
    registry.component<ControlPointsManager>("ControlPointsManager");
    registry.component<MouseInputManager>("MouseInputManager");
    registry.component<TouchInputManager>("TouchInputManager");
    registry.component<Respawn>("Respawn");
}

}  // namespace game
