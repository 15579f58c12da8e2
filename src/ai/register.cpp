#include "ai/register.h"

#include "platform/registry.h"

namespace game {

void registerAiComponents(engine::Registry&) {}

}  // namespace game
