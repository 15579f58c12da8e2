/*
 * Makes the physics components known to the registry by name and hands it an installer that gives
 * a World its own PhysicsSystem.
 */
#include "engine/physics/physics_registration.h"

#include <memory>

#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

// The world owns the system, which in turn keeps a reference to that world and so must not outlive
// it.
void installPhysics(World& world) { world.addOwnedSystem(std::make_unique<PhysicsSystem>(world)); }

}  // namespace

void registerPhysicsComponents(Registry& registry) {
    registry.component<CircleCollider2D>("CircleCollider2D");
    registry.component<BoxCollider2D>("BoxCollider2D");
    registry.component<PolygonCollider2D>("PolygonCollider2D");
    registry.component<TriggerVolume3D>("TriggerVolume3D");
    registry.component<Rigidbody2D>("Rigidbody2D");
    registry.addSystems(installPhysics);
}

}  // namespace engine
