#include "effects/blink.h"

#include <fmt/format.h>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/render/sprite_renderer.h"

namespace game {

namespace {
constexpr const char* kRoutine = "blink";
// Each wait starts where the last ended, so a sum of frame times that rounds
// a hair short of the interval would make every flip one frame later than
// the one before; this slack keeps the flips on their frames.
constexpr double kClockSlack = 1e-6;
}  // namespace

const engine::FieldTable<Blink> Blink::fields{engine::period("Intervals", &Blink::Intervals)};

// A re-enable of the component alone leaves the old routine running; it is
// stopped so that two of them never flip the same sprite.
void Blink::onEnable() {
    stopRoutines(kRoutine);
    startRoutine(flipForEver(), kRoutine);
}

engine::Routine Blink::flipForEver() {
    engine::Ref<engine::SpriteRenderer> sprite = engine::refTo(entity().getComponent<engine::SpriteRenderer>());
    if (!sprite.get()) {
        engine::logError(fmt::format("Blink on '{}' has no sprite renderer", entity().name()));
        co_return;
    }
    for (;;) {
        co_await engine::WaitSeconds{Intervals - kClockSlack};
        engine::SpriteRenderer* renderer = sprite.get();
        if (!renderer) co_return;  // removed on its own while blinking
        renderer->setVisible(!renderer->visible);
    }
}

}  // namespace game
