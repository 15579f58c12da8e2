/*
 * Turns the entity about z every frame.
 */
#include "hazards/rotate.h"

#include "engine/core/entity.h"
#include "engine/core/world.h"

namespace game {

const engine::FieldTable<Rotate> Rotate::fields{engine::field("RotateVelocity", &Rotate::RotateVelocity),
                                                engine::field("RotateDirection", &Rotate::RotateDirection)};

void Rotate::onFrame() {
    // At 200 degrees per second, a frame of 0.02 seconds and axis (0, 0, -2), normalized to z =
    // -1, the turn is -4 degrees.
    float turn = RotateVelocity * world().clock().frameTime() * RotateDirection.normalized().z;
    if (turn != 0) entity().setRotation(entity().rotation() + turn);
}

}  // namespace game
