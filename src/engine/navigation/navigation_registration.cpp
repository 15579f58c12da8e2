#include "engine/core/builtin_components.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/navigation/nav_field.h"
#include "engine/navigation/nav_system.h"
#include "engine/navigation/path_agent.h"

namespace engine {

void registerNavigationComponents(Registry& registry) {
    registry.component<NavField>("NavField");
    registry.component<PathAgent>("PathAgent");
}

void installNavigation(World& world) { world.addOwnedSystem(std::make_unique<NavigationSystem>(world)); }

}  // namespace engine
