#include "units/register.h"

#include "platform/registry.h"

namespace game {

void registerUnitsComponents(engine::Registry&) {}

}  // namespace game
