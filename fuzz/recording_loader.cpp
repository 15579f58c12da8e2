// Any bytes as a recording (--replay): the load either refuses it with a
// LoadError or gives a recording whose header, store values, frame times and
// events the replay can use: its store is filled, its events are played out
// frame by frame at their frame times, and its end report is compared.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "app/recording.h"
#include "engine/core/log.h"
#include "engine/data/load_context.h"
#include "engine/data/prefs_store.h"
#include "fuzz_input.h"

namespace {

constexpr uint64_t kMaxFrames = 500;

void replay(app::Recording& r) {
    engine::PrefsStore store("prefs.json", fuzzing::forgetfulFileOps());
    r.fillStore(store);
    for (const auto& [key, value] : r.header["prefs"].items())
        if (!store.hasKey(key)) std::abort();  // a value the replay's store would lose
    engine::Input input;
    const auto toScreen = [](engine::Vec2 world) -> std::optional<engine::Vec2> { return world * 100.0f; };
    double clock = 0;
    for (uint64_t frame = 1; frame <= std::min(r.lastFrame, kMaxFrames); ++frame) {
        const double dt = r.frameTimeOf(frame);
        if (!(dt >= 0) || !std::isfinite(dt)) std::abort();
        clock += dt;
        r.input.deliver(frame, clock, toScreen, input);
        input.beginFrame();
    }
    if (r.end) (void)app::firstDifference(r.end->report, r.header);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::LogCapture quiet;
    const std::string file = fuzzing::writeScratchFile(data, size, "run.rec");
    try {
        app::Recording r = app::Recording::load(file, ST_VERSION);
        replay(r);
    } catch (const engine::LoadError&) {
    }
    return 0;
}
