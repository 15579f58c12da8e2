#pragma once
// The points text a collected pickup leaves behind; it removes its own entity
// after `Duration` seconds of game time, so it stays while the game is paused.
#include "engine/core/component.h"
#include "engine/data/field_values.h"
#include "engine/core/routine.h"

namespace game {

class PointsAddedText : public engine::Component {
public:
    float Duration = 1;  // seconds of game time

    void onStart() override;

    static const engine::FieldTable<PointsAddedText> fields;

private:
    engine::Routine FadeText();
};

}  // namespace game
