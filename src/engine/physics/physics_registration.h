#pragma once
#include "engine/data/fwd.h"

namespace engine {
// The colliders and the rigid body, and the physics system of every World.
void registerPhysicsComponents(Registry& registry);
}  // namespace engine
