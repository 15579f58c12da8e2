#include "hazards/rotate.h"

#include "engine/data/fields.h"
#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/world.h"

namespace game {

const engine::FieldTable<Rotate> Rotate::fields{engine::field("RotateVelocity", &Rotate::RotateVelocity),
                                                engine::field("RotateDirection", &Rotate::RotateDirection)};

void Rotate::onStart() { scaleAtStart_ = entity().localScale(); }

void Rotate::onFrame() {
    const engine::Vec3 axis = RotateDirection.normalized();
    const float step = RotateVelocity * world().clock().frameTime();
    if (step == 0) return;
    if (axis.z != 0) entity().setRotation(entity().rotation() + step * axis.z);
    if (axis.x != 0 || axis.y != 0) tipOver(axis, step);
}

// The diagonal of the turn's matrix, seen from above: a picture turned about
// an axis in the plane keeps its extent along that axis and shrinks across it.
void Rotate::tipOver(engine::Vec3 axis, float degrees) {
    tipped_ = std::remainder(tipped_ + degrees, 360.0f);
    const float c = std::cos(tipped_ * 3.14159265f / 180);
    entity().setLocalScale({scaleAtStart_.x * (c + (1 - c) * axis.x * axis.x),
                            scaleAtStart_.y * (c + (1 - c) * axis.y * axis.y), scaleAtStart_.z});
}

}  // namespace game
