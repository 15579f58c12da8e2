#include "engine/core/builtin_components.h"

namespace engine {

void registerEngineComponents(Registry& registry) {
    registerPhysicsComponents(registry);
    registerPresentationComponents(registry);
}

void installBuiltinSystems(World& world) {
    installPhysics(world);
    installPresentation(world);
}

}  // namespace engine
