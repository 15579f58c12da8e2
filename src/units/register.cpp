#include "units/register.h"

#include "platform/registry.h"
#include "units/health.h"

namespace game {

void registerUnitsComponents(engine::Registry& registry) { registry.component<Health>("Health"); }

}  // namespace game
