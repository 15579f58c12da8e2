#pragma once
// Holds the taps of the buttons below its entity for `seconds` of real time
// each time the entity appears. A panel that opens over the field by itself
// (the end panel at a win) shows up under a finger that was giving orders: its
// next tap must not press a button the player has not seen yet. Real time,
// since such a panel stops the game clock.
//   "TapGuard": {"seconds": 0.5}
#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/core/routine.h"
#include "engine/data/field_values.h"

namespace game {

class TapGuard : public engine::Component {
public:
    float seconds = 0.5f;

    void onEnable() override;
    void onDisable() override;

    static const engine::FieldTable<TapGuard> fields;

private:
    engine::Routine releaseAfterWait();
    void release();

    // The entities of the buttons this guard turned off (a button that was
    // off already stays as it was), by reference: one may go before the wait
    // is over.
    std::vector<engine::EntityRef> held_;
};

}  // namespace game
