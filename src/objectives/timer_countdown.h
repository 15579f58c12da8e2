#pragma once
// The battle's countdown. It ticks once per second of game time (so it stops
// while the time scale is 0), shows the time left as m:ss (up to 2:59) and
// activates the end panel once it reaches 0. At 30 seconds left it plays the
// sound RushTime, once. Until the first tick the display reads "1:45",
// whatever `secondsLeft` holds.
#include <string>

#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/data/field_values.h"
#include "engine/core/routine.h"

namespace game {

class TimerCountdown : public engine::Component {
public:
    engine::EntityRef textDisplay;  // carries the UI text of the time left
    int secondsLeft = 105;
    bool takingAway = false;  // true while a tick waits out its second
    // The panel to activate at 0; when not authored, the scene's EndGame panel.
    engine::EntityRef endPanel;

    void onStart() override;
    void onFrame() override;

    static const engine::FieldTable<TimerCountdown> fields;

private:
    engine::Routine TimerTake();
    static std::string CheckSeconds(int seconds);
    void show(const std::string& time);

    bool rushTimePlayed_ = false;
};

}  // namespace game
