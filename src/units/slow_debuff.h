#pragma once
// Slows a unit and tints it for a while. At its start hook it registers with
// the carrier on its own entity: a projectile when there is one, else an
// ActiveDebuffOnEnter area.
#include "combat/debuff.h"
#include "engine/core/component.h"
#include "engine/data/field_values.h"
#include "engine/core/math.h"

namespace game {

class SlowDebuff : public engine::Component, public DeBuff {
public:
    void onStart() override;
    void activeDebuff(engine::EntityRef target) override;

    static const engine::FieldTable<SlowDebuff> fields;

private:
    float slowPrecent = 1;  // speed factor; 1 leaves the speed as it is, smaller slows
    float duration = 1;     // seconds of the slow and of the tint
    engine::Color color = engine::Color::white();
};

}  // namespace game
