#pragma once
// Turns its entity on the spot by `RotateVelocity` degrees per second of game
// time about the axis `RotateDirection` through its own position. The field
// turns only about z: a turn about an axis in the field's plane would tip a
// flat picture out of it, which a view from above does not show, so only the
// z part of the unit axis counts ((0, 0, 1) counter-clockwise, (0, 0, -1)
// clockwise; the default (0, 1, 0) leaves the entity as it is).
#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/core/math.h"

namespace game {

class Rotate : public engine::Component {
public:
    float RotateVelocity = 200;             // degrees per second
    engine::Vec3 RotateDirection{0, 1, 0};  // the rotation axis
    static const engine::FieldTable<Rotate> fields;

    void onFrame() override;
};

}  // namespace game
