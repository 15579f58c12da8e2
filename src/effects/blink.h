#pragma once
// Makes the sprite of its entity blink: every `Intervals` seconds of game
// time the sprite's visible flag flips, the first flip one interval after
// each enable. The flag is left as it was on enable, so an entity switched
// off while hidden comes back hidden.
#include "engine/core/component.h"
#include "engine/data/field_values.h"

namespace game {

class Blink : public engine::Component {
public:
    // Seconds of game time between flips; double, like the game clock, so an
    // authored 0.2 lands on the frame at 0.2 s rather than one frame later.
    double Intervals = 0.2;
    static const engine::FieldTable<Blink> fields;

    void onEnable() override;

private:
    engine::Routine flipForEver();
};

}  // namespace game
