/*
 * Gives test components their field tables and a journal shared by the whole process. Hooks and
 * bound operations append lines of the form label:event, and a test reads them back in call order.
 * The tables serve once registerTestComponents has run on the registry.
 */
#include "support/recorder.h"

#include "engine/data/assets.h"
#include "engine/core/entity.h"
#include "engine/data/registry.h"
#include "engine/core/world.h"

namespace testing_support {

// Built on the first call and never emptied here, so lines from an earlier test stay until a
// caller clears them through the returned reference.
std::vector<std::string>& Recorder::journal() {
    static std::vector<std::string> lines;
    return lines;
}

const engine::FieldTable<Recorder> Recorder::fields{
    engine::field("label", &Recorder::label),
    engine::field("spawnOnFrame", &Recorder::spawnOnFrame),
    engine::operation("mark", &Recorder::mark),
    engine::operation("markInt", &Recorder::markInt),
    engine::operation("markFloat", &Recorder::markFloat),
};

void Recorder::onFrame() {
    journal().push_back(label + ":frame");
    if (spawnOnFrame && !spawned_) {
        // Set before instantiating, so a frame hook reached from within that call could not spawn
        // a second time.
        spawned_ = true;
        engine::instantiate(world(), *spawnOnFrame.ptr, {0, 0, 0}, 0);
    }
}

const engine::FieldTable<Pair> Pair::fields{engine::field("name", &Pair::name), engine::field("weight", &Pair::weight)};

const engine::FieldTable<Typed> Typed::fields{
    engine::field("pairs", &Typed::pairs),
    engine::field("count", &Typed::count),   engine::field("speed", &Typed::speed),
    engine::field("at", &Typed::at),         engine::field("tint", &Typed::tint),
    engine::field("names", &Typed::names),   engine::field("target", &Typed::target),
    engine::field("prefab", &Typed::prefab), engine::field("recorder", &Typed::recorder),
    engine::field("call", &Typed::call),     engine::period("every", &Typed::every),
};

// Has the signature TestWorld takes as extraRegistration.
void registerTestComponents(engine::Registry& registry) {
    registry.component<Recorder>("Recorder");
    registry.component<DerivedRecorder>("DerivedRecorder");
    registry.component<Typed>("Typed");
}

}  // namespace testing_support
