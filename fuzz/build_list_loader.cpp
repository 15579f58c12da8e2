// Any bytes as the build list (build.json), in a folder that holds the
// game's scenes: reading it either refuses it with a LoadError naming the
// file or gives a list in which every scene is found again by its name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/data/load_context.h"
#include "engine/data/scene_manager.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::LogCapture quiet;
    const std::filesystem::path folder = std::filesystem::path(fuzzing::writeScratchFile(data, size, "build.json")).parent_path();
    // The list names scene files: the real ones, so that a good list reads.
    std::error_code exists;
    std::filesystem::create_directory_symlink(std::filesystem::path(ST_ASSETS_DIR) / "scenes", folder / "scenes", exists);
    engine::Assets assets(folder.string(), fuzzing::gameRegistry());
    engine::World world(fuzzing::gameRegistry(), assets);
    try {
        world.scenes().readBuildList();
    } catch (const engine::LoadError& e) {
        if (std::string(e.what()).find("build.json") == std::string::npos) std::abort();
        return 0;
    }
    for (int i = 0; i < world.scenes().sceneCount(); ++i) {
        const int found = world.scenes().buildIndexOf(world.scenes().nameAt(i));
        if (found < 0 || found > i) std::abort();
    }
    return 0;
}
