#pragma once
// Drifts its entity along `direction` at `speed`, for ever.
#include "engine/core/component.h"
#include "engine/data/field_values.h"
#include "engine/core/math.h"

namespace game {

class MoveTowardDirection : public engine::Component {
public:
    engine::Vec3 direction{0, 1, 0};  // world units per second at speed 1
    float speed = 0.1f;
    static const engine::FieldTable<MoveTowardDirection> fields;

    void onFrame() override;
};

}  // namespace game
