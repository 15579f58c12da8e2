#include "progress/register.h"

#include "platform/registry.h"

namespace game {

void registerProgressComponents(engine::Registry&) {}

}  // namespace game
