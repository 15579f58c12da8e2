#pragma once
// Turns its entity on the spot by `RotateVelocity` degrees per second of game
// time about the axis `RotateDirection` through its own position. Seen from
// above, the z part of the axis turns the picture in the field's plane
// ((0, 0, 1) counter-clockwise, (0, 0, -1) clockwise), and a part in the plane
// tips it over like a spun coin: about y its width follows the cosine of the
// angle turned (showing its mirrored back for half of each turn), about x its
// height does.
#include "engine/core/component.h"
#include "engine/data/field_values.h"
#include "engine/core/math.h"

namespace game {

class Rotate : public engine::Component {
public:
    float RotateVelocity = 200;             // degrees per second
    engine::Vec3 RotateDirection{0, 1, 0};  // the rotation axis
    static const engine::FieldTable<Rotate> fields;

    void onStart() override;
    void onFrame() override;

private:
    void tipOver(engine::Vec3 axis, float degrees);

    engine::Vec3 scaleAtStart_{1, 1, 1};
    float tipped_ = 0;  // degrees turned about the axis so far
};

}  // namespace game
