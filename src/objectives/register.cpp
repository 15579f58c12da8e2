#include "objectives/register.h"

#include "platform/registry.h"

namespace game {

void registerObjectivesComponents(engine::Registry&) {}

}  // namespace game
