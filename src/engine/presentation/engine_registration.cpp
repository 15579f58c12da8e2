#include "engine/presentation/engine_registration.h"

#include "engine/navigation/navigation_registration.h"
#include "engine/physics/physics_registration.h"
#include "engine/presentation/presentation_registration.h"

namespace engine {

void registerEngineComponents(Registry& registry) {
    // Systems run in this order: path agents move their units first, so that
    // the physics step sees where they are.
    registerNavigationComponents(registry);
    registerPhysicsComponents(registry);
    registerPresentationComponents(registry);
}

}  // namespace engine
