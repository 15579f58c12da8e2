#pragma once
// Switches its entity off `Duration` seconds of game time after each enable;
// showing the entity again starts the count afresh.
#include "engine/core/component.h"
#include "engine/data/field_values.h"

namespace game {

class TempActive : public engine::Component {
public:
    double Duration = 1;  // seconds of game time (double, like the clock it is counted on)
    static const engine::FieldTable<TempActive> fields;

    void onEnable() override;

private:
    engine::Routine deactivateLater();
};

}  // namespace game
