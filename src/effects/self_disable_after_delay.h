#pragma once
// Switches its entity off in any frame once the game clock (seconds since
// the game began, not since the entity was shown) is past `disableAfter`.
#include "engine/core/component.h"
#include "engine/data/field_values.h"

namespace game {

class SelfDisableAfterDelay : public engine::Component {
public:
    double disableAfter = 1;  // game-clock seconds (double, as the clock it is compared with)
    static const engine::FieldTable<SelfDisableAfterDelay> fields;

    void onFrame() override;
};

}  // namespace game
