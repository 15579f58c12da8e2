#include "platform/builtin_components.h"

namespace engine {

void registerPhysicsComponents(Registry&) {}

void installPhysics(World&) {}

}  // namespace engine
