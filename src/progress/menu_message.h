#pragma once
// A screen's answer to a tap that cannot do what it asks ("Not enough
// coins", what opens a locked level): `line`, a text entity, shows the
// message in `messageColor` for `seconds` of real time (menus answer the same
// at any time scale), then goes back to what it showed before, or hides
// again when it is hidden between messages. A new message replaces the one
// shown and starts its time afresh.
#include <string>

#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/data/field_values.h"
#include "engine/data/strings.h"

namespace game {

class MenuMessage : public engine::Component {
public:
    engine::EntityRef line;  // carries the UI text (itself or a child); not this entity
    float seconds = 3;       // real time
    engine::Color messageColor{1, 0.85f, 0.35f, 1};

    void onStart() override;

    // `message`: a key of the string tables ("@card.not_enough_coins") or a text.
    void show(std::string message, engine::TextArgs args = {});
    // What the line shows now: the message, or its own text between messages.
    bool showing() const { return showing_; }

    static const engine::FieldTable<MenuMessage> fields;

private:
    engine::Routine clearLater();
    void rememberIdleLine();
    void putBack();

    // The line as authored, for the time between messages.
    bool remembered_ = false;
    std::string idleText_;
    engine::TextArgs idleArgs_;
    engine::Color idleColor_;
    bool idleShown_ = true;
    bool showing_ = false;
    engine::RoutineHandle clearing_;
};

}  // namespace game
