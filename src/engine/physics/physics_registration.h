#pragma once
namespace engine {
class Registry;
// The colliders and the rigid body, and the physics system of every World.
void registerPhysicsComponents(Registry& registry);
}  // namespace engine
