#include "progress/deleyed_start.h"

#include "engine/core/entity.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"

namespace game {

const engine::FieldTable<DeleyedStart> DeleyedStart::fields{
    engine::field("countDown", &DeleyedStart::countDown),
};

void DeleyedStart::onStart() { startRoutine(StartDelay(), "StartDelay"); }

engine::Routine DeleyedStart::StartDelay() {
    engine::Clock& clock = world().clock();
    clock.setTimeScale(0);
    // Real time: a wait in game seconds would never end at time scale 0.
    double until = clock.realTime() + kDelaySeconds;
    while (clock.realTime() < until) co_await engine::NextFrame{};
    if (engine::Entity* display = countDown.get()) display->setActive(false);
    clock.setTimeScale(1);
}

}  // namespace game
