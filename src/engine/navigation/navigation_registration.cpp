/*
 * Hands the registry two component types with the names they go by, plus a function that, given a
 * World, creates a NavigationSystem bound to that world and leaves it the owner.
 */
#include "engine/navigation/navigation_registration.h"

#include <memory>

#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/navigation/nav_field.h"
#include "engine/navigation/nav_system.h"
#include "engine/navigation/path_agent.h"

namespace engine {
namespace {

void installNavigation(World& world) { world.addOwnedSystem(std::make_unique<NavigationSystem>(world)); }

}  // namespace

void registerNavigationComponents(Registry& registry) {
    registry.component<NavField>("NavField");
    registry.component<PathAgent>("PathAgent");
    registry.addSystems(installNavigation);
}

}  // namespace engine
