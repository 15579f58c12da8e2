/*
 * Registers the physics and navigation components by name and gives a world the two systems that
 * drive them. NavField looks for the NavigationSystem only when it is enabled and does nothing if
 * there is none, so installPhysics has to run before any field is enabled. The world takes
 * ownership of both systems.
 */
#include "platform/builtin_components.h"
#include "platform/collider.h"
#include "platform/nav_field.h"
#include "platform/nav_system.h"
#include "platform/path_agent.h"
#include "platform/physics_system.h"
#include "platform/registry.h"
#include "platform/rigidbody.h"
#include "platform/world.h"

namespace engine {

void registerPhysicsComponents(Registry& registry) {
    registry.component<CircleCollider2D>("CircleCollider2D");
    registry.component<BoxCollider2D>("BoxCollider2D");
    registry.component<PolygonCollider2D>("PolygonCollider2D");
    registry.component<TriggerVolume3D>("TriggerVolume3D");
    registry.component<Rigidbody2D>("Rigidbody2D");
    registry.component<NavField>("NavField");
    registry.component<PathAgent>("PathAgent");
}

void installPhysics(World& world) {
    // Path agents move their units first; the physics step then sees where they are.
    world.addOwnedSystem(std::make_unique<NavigationSystem>(world));
    world.addOwnedSystem(std::make_unique<PhysicsSystem>(world));
}

}  // namespace engine
