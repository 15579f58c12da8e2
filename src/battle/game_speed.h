#pragma once
// The battle HUD's speed control: a tap plays the battle at twice the speed
// and the next tap at normal speed again. Everything that runs on game time
// runs twice as fast with it, so each timing keeps its meaning in game time.
// The control only works while the battle runs (the start countdown, the
// pause menu and the end panel hold the time scale at 0), and whatever sets
// another time scale ends the fast play: a pause (Resume goes on at normal
// speed), the end of the battle, or leaving the scene.
#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/core/math.h"
#include "engine/data/field_values.h"

namespace game {

class GameSpeed : public engine::Component {
public:
    static constexpr float kFastTimeScale = 2;

    engine::EntityRef label;  // a UIText showing the speed the battle runs at
    engine::Color normalColor{1, 1, 1, 1};
    engine::Color fastColor{1, 0.85f, 0.3f, 1};  // the control's picture while fast

    void ToggleSpeed();
    bool fast() const { return fast_; }

    void onStart() override;
    void onFrame() override;
    void onDestroy() override;

    static const engine::FieldTable<GameSpeed> fields;

private:
    void setFast(bool fast);
    void show();

    bool fast_ = false;
};

}  // namespace game
