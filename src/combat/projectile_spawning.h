#pragma once
// Helpers for projectiles that spawn other projectiles.
#include "engine/data/field_values.h"
#include "engine/core/math.h"

namespace engine {
class Entity;
class World;
}  // namespace engine

namespace game {

// The unit vector an entity at `degrees` faces ("up" in its own space).
engine::Vec2 upOf(float degrees);
// Swings `entity` about the z axis through `pivot` by `degrees`: it moves
// around the pivot and turns by the same angle.
void rotateAround(engine::Entity& entity, engine::Vec2 pivot, float degrees);
// Sets the velocity of the entity's 2D rigid body; a missing body is a
// faulty projectile template and is logged.
void setVelocity(engine::Entity& projectile, engine::Vec2 velocity);

}  // namespace game
