#pragma once
// Grows (or, with a negative rate, shrinks) its entity's local scale on all
// three axes by `changeRate` per second of game time. Nothing stops it at
// zero: a shrinking entity goes on into a mirrored, negative scale.
#include "engine/core/component.h"
#include "engine/data/field_values.h"

namespace game {

class ChangeScaleOverTime : public engine::Component {
public:
    float changeRate = 0;  // scale units per second
    static const engine::FieldTable<ChangeScaleOverTime> fields;

    void onFrame() override;
};

}  // namespace game
