#pragma once
#include "engine/data/fwd.h"

namespace engine {
// The navigation field and the path agent, and the navigation system of every World.
void registerNavigationComponents(Registry& registry);
}  // namespace engine
