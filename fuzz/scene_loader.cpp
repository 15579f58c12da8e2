// Any bytes as a scene file: the loader either builds a checked scene or
// throws a LoadError; anything else (a crash, another exception, undefined
// behaviour) is a fault. The scene is not created: the components' creation
// hooks expect the compositions the game's scenes give them, which the loader
// does not check.
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "platform/assets.h"
#include "platform/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::LogCapture quiet;
    const std::string file = fuzzing::writeScratchFile(data, size, "scene.json");
    engine::Assets assets(ST_ASSETS_DIR, fuzzing::gameRegistry());
    try {
        (void)assets.loadScene(file);
    } catch (const engine::LoadError&) {
    }
    return 0;
}
