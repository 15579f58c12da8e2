#pragma once
// Brings its entity in from `offset` away to where it was placed, over
// `seconds` of game time, as the opening scene's title comes in.
#include "engine/animation/tween.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/field_values.h"

namespace game {

class SlideIn : public engine::Component {
public:
    engine::Vec3 offset{0, 200, 0};
    float seconds = 0.8f;
    engine::Ease ease = engine::Ease::OutBack;

    void onStart() override;

    static const engine::FieldTable<SlideIn> fields;
};

}  // namespace game
