#include "units/register.h"

#include "platform/registry.h"
#include "units/health.h"
#include "units/movment2d.h"

namespace game {

void registerUnitsComponents(engine::Registry& registry) {
    registry.component<Movment2D>("Movment2D");
    registry.component<Health>("Health");
}

}  // namespace game
