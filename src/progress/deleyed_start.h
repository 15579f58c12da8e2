#pragma once
// The start countdown of a battle: the game clock stands still (time scale 0)
// for 3 seconds of real time after the scene has loaded, then the countdown
// display goes and play begins at time scale 1.
#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/data/field_values.h"
#include "engine/core/routine.h"

namespace game {

class DeleyedStart : public engine::Component {
public:
    static constexpr double kDelaySeconds = 3;  // real time

    engine::EntityRef countDown;  // the countdown display, hidden at the end

    void onStart() override;

    static const engine::FieldTable<DeleyedStart> fields;

private:
    engine::Routine StartDelay();
};

}  // namespace game
