#include "engine/core/builtin_components.h"
#include "engine/physics/collider.h"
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
}

void installPhysics(World& world) { world.addOwnedSystem(std::make_unique<PhysicsSystem>(world)); }

}  // namespace engine
