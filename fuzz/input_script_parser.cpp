// Any bytes as an input script: parsing either succeeds or throws a
// LoadError, and a parsed script can be played out in full.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/data/load_context.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        engine::InputScript script = engine::InputScript::parse(text, "fuzz.jsonl");
        engine::Input input;
        const auto toScreen = [](engine::Vec2 world) -> std::optional<engine::Vec2> { return world * 100.0f; };
        for (uint64_t frame = 1; frame <= 200 && !script.finished(); ++frame) {
            script.deliver(frame, static_cast<double>(frame) / 60.0, toScreen, input);
            input.beginFrame();
        }
    } catch (const engine::LoadError&) {
    }
    return 0;
}
