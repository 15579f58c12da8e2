#pragma once
// Removes its entity `destroyAfterThisDuration` seconds of game time after
// its start, once per life.
#include "engine/core/component.h"
#include "engine/data/field_values.h"

namespace game {

class SelfDestroyAfter : public engine::Component {
public:
    double destroyAfterThisDuration = 1;  // seconds of game time (double, like the clock it is counted on)
    static const engine::FieldTable<SelfDestroyAfter> fields;

    void onStart() override;

private:
    engine::Routine destroyLater();
};

}  // namespace game
