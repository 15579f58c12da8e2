#include "objectives/register.h"

#include "objectives/hill.h"
#include "objectives/points_added_text.h"
#include "objectives/sugar_manager.h"
#include "platform/registry.h"

namespace game {

void registerObjectivesComponents(engine::Registry& registry) {
    registry.component<SugarManager>("SugarManager");
    registry.component<Hill>("Hill");
    registry.component<PointsAddedText>("PointsAddedText");
}

}  // namespace game
