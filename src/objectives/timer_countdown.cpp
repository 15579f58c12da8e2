/*
 * Counts the battle time down in ticks of one second. While seconds remain, onFrame starts a
 * TimerTake routine whenever none is waiting; the routine waits, lowers secondsLeft and rewrites
 * the display. takingAway links the two: it is set for the length of the wait, so that the frames
 * in between start no second tick. At 0 no further tick starts and onFrame turns to the end panel.
 */
#include "objectives/timer_countdown.h"

#include "engine/data/fields.h"
#include "objectives/end_game.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/ui/ui_text.h"
#include "engine/core/world.h"
#include "sound/sound_manager.h"

namespace game {

namespace {
constexpr int kRushSeconds = 30;
}  // namespace

const engine::FieldTable<TimerCountdown> TimerCountdown::fields{
    engine::field("textDisplay", &TimerCountdown::textDisplay),
    engine::field("secondsLeft", &TimerCountdown::secondsLeft),
    engine::field("takingAway", &TimerCountdown::takingAway),
    engine::field("endPanel", &TimerCountdown::endPanel),
};

void TimerCountdown::onStart() {
    if (!endPanel)
        if (EndGame* end = EndGame::findIn(world())) endPanel = end->entity().ref();
    if (!endPanel) engine::logError("TimerCountdown on " + entity().name() + ": no end panel to open when the time is up");
    show("1:45");
}

void TimerCountdown::onFrame() {
    // With seconds left, the branches below are reached only while a tick waits, so the sound for
    // 30 plays during the tick that leads to 29.
    if (!takingAway && secondsLeft > 0) {
        startRoutine(TimerTake(), "TimerTake");
    } else if (secondsLeft == 0) {
        // Runs in every frame spent at 0, so a panel that is missing now is simply tried again in
        // the next one.
        if (engine::Entity* panel = endPanel.get()) panel->setActive(true);
    } else if (secondsLeft == kRushSeconds && !rushTimePlayed_) {
        // A one-shot sound: started again in every frame of this second it would stutter.
        rushTimePlayed_ = true;
        SoundManager::PlaySoundOrLog(world(), Sound::RushTime, "No SoundManager to play RushTime");
    }
}

engine::Routine TimerCountdown::TimerTake() {
    takingAway = true;
    co_await engine::WaitSeconds{1};
    secondsLeft -= 1;
    // From 105 the first tick gives 104, and 104 - 60 = 44 shows "1:44"; 125 would show "2:05".
    if (secondsLeft >= 120)
        show(std::string("2:").append(CheckSeconds(secondsLeft - 120)));
    else if (secondsLeft >= 60)
        show(std::string("1:").append(CheckSeconds(secondsLeft - 60)));
    else
        show(std::string("0:").append(CheckSeconds(secondsLeft)));
    takingAway = false;
}

std::string TimerCountdown::CheckSeconds(int seconds) {
    std::string text = std::to_string(seconds);
    // Pads to two digits, so 5 becomes "05" and the display reads "1:05", not "1:5".
    if (seconds <= 9) text.insert(0, 1, '0');
    return text;
}

void TimerCountdown::show(const std::string& time) {
    engine::UIText* text = engine::componentOf<engine::UIText>(textDisplay);
    if (text)
        text->setText(time);
    else
        engine::logError("TimerCountdown on " + entity().name() + ": no UI text to show the time on");
}

}  // namespace game
