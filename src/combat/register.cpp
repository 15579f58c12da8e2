#include "combat/register.h"

#include "platform/registry.h"

namespace game {

void registerCombatComponents(engine::Registry&) {}

}  // namespace game
