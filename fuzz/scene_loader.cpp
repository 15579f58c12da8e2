// Any bytes as a scene file: the loader either builds a checked scene or
// throws a LoadError; anything else (a crash, another exception, undefined
// behaviour) is a fault. A scene that passes the checks is also created, so
// that the components' creation hooks see every value the checks let by.
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "platform/assets.h"
#include "platform/log.h"
#include "platform/world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::LogCapture quiet;
    const std::string file = fuzzing::writeScratchFile(data, size, "scene.json");
    engine::Assets assets(ST_ASSETS_DIR, fuzzing::gameRegistry());
    try {
        const engine::SceneSpec scene = assets.loadScene(file);
        engine::World world(fuzzing::gameRegistry(), assets);
        engine::instantiateScene(world, scene);
    } catch (const engine::LoadError&) {
    }
    return 0;
}
