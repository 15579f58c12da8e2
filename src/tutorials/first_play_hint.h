#pragma once
// Level 1's hint for a player who has never played it: once the first sweet
// lies on the field after the start countdown, `hand` points at it (and
// follows it, or the next one once it is taken) and `bubble` shows for
// `showFor` seconds of game time, then both go. Neither takes taps nor
// holds the game. The game status's "sweetsHintShown" keeps it to one
// showing: set when the hint starts, cleared by a progress reset.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/data/field_values.h"

namespace game {

class Hill;

class FirstPlayHint : public engine::Component {
public:
    // Where the hand sits from the sweet's middle, world units: its fingertip on the sweet.
    static constexpr engine::Vec2 kHandOffset{0.4f, -0.6f};

    void onStart() override;

    bool showing() const { return showing_; }

    static const engine::FieldTable<FirstPlayHint> fields;

private:
    engine::Routine showTheHint();
    // A sweet on the field, the one pointed at before while it is there.
    engine::Entity* sweetToPointAt();
    void setShown(bool shown);

    engine::EntityRef gas;     // the game status entity; by its tag when not authored
    engine::EntityRef hand;    // a pointing hand in the world
    engine::EntityRef bubble;  // the hint's text
    float showFor = 4;         // seconds of game time
    engine::EntityRef pointedAt_;
    std::vector<Hill*> sweets_;  // kept: searched every frame while the hint shows
    bool showing_ = false;
};

}  // namespace game
