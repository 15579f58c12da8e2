#include "battle/register.h"

#include "platform/registry.h"

namespace game {

void registerBattleComponents(engine::Registry&) {}

}  // namespace game
