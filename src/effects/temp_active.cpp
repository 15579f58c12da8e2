#include "effects/temp_active.h"

#include "engine/core/entity.h"
#include "engine/data/fields.h"

namespace game {

namespace {
constexpr const char* kRoutine = "temp active";
}

const engine::FieldTable<TempActive> TempActive::fields{engine::field("Duration", &TempActive::Duration)};

// A re-enable of the component alone leaves the old count running; it is
// stopped so that the new count is the one that decides.
void TempActive::onEnable() {
    stopRoutines(kRoutine);
    startRoutine(deactivateLater(), kRoutine);
}

engine::Routine TempActive::deactivateLater() {
    co_await engine::WaitSeconds{Duration};
    entity().setActive(false);
}

}  // namespace game
