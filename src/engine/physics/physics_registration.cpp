#include "engine/core/builtin_components.h"
#include "engine/physics/collider.h"
#include "engine/navigation/nav_field.h"
#include "engine/navigation/nav_system.h"
#include "engine/navigation/path_agent.h"
#include "engine/physics/physics_system.h"
#include "engine/data/registry.h"
#include "engine/physics/rigidbody.h"
#include "engine/core/world.h"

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
