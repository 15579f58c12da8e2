#include "engine/core/builtin_components.h"

namespace engine {

void registerEngineComponents(Registry& registry) {
    registerPhysicsComponents(registry);
    registerNavigationComponents(registry);
    registerPresentationComponents(registry);
}

void installBuiltinSystems(World& world) {
    // Path agents move their units first; the physics step then sees where they are.
    installNavigation(world);
    installPhysics(world);
    installPresentation(world);
}

}  // namespace engine
