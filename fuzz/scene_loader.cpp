// Any bytes as a scene file: the loader either builds a checked scene or
// throws a LoadError. A scene that loads is then created in a world of the
// game, without a window, and played for two seconds: whatever the
// composition, its components play or log what they miss and stay out of
// play. Anything else (a crash, undefined behaviour, a hang) is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_input.h"
#include "engine/data/assets.h"
#include "engine/data/entity_spec.h"
#include "engine/core/log.h"
#include "engine/data/prefs_store.h"
#include "engine/data/scene_manager.h"
#include "engine/core/world.h"

namespace {

// A file of the size libFuzzer is given can place tens of thousands of units
// through templates; so many say nothing more than a few hundred do, and
// would make one run take seconds.
constexpr size_t kMaxEntities = 2000;
constexpr int kFrames = 120;
constexpr double kFrameTime = 1.0 / 60.0;

size_t countEntities(const std::vector<engine::EntitySpec>& nodes) {
    size_t n = nodes.size();
    for (const engine::EntitySpec& node : nodes) n += countEntities(node.children);
    return n;
}

void play(engine::Assets& assets, const std::string& file) {
    engine::PrefsStore prefs("prefs.json", fuzzing::forgetfulFileOps());
    engine::World world(fuzzing::gameRegistry(), assets);
    world.setPrefs(&prefs);
    world.scenes().readBuildList();
    world.scenes().loadNow(file);
    for (int frame = 0; frame < kFrames && !world.quitRequested(); ++frame) {
        world.runFrame(kFrameTime);
        // Spawners may fill the field as authored; past the cap the run
        // shows nothing new.
        if (world.entityCount() > 4 * kMaxEntities) break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::LogCapture quiet;
    const std::string file = fuzzing::writeScratchFile(data, size, "scene.json");
    engine::Assets assets(ST_ASSETS_DIR, fuzzing::gameRegistry());
    try {
        const engine::SceneSpec scene = assets.loadScene(file);
        if (countEntities(scene.roots) > kMaxEntities) return 0;
    } catch (const engine::LoadError&) {
        return 0;
    }
    play(assets, file);
    return 0;
}
