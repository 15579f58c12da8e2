#include "platform/builtin_components.h"
#include "platform/collider.h"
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
}

void installPhysics(World& world) {
    world.addOwnedSystem(std::make_unique<PhysicsSystem>(world));
}

}  // namespace engine
