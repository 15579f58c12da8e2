// Any bytes as a template file and as a data asset file: each loader either
// returns a checked result or throws a LoadError.
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "engine/data/assets.h"
#include "engine/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::LogCapture quiet;
    const std::string file = fuzzing::writeScratchFile(data, size, "asset.json");
    engine::Assets assets(ST_ASSETS_DIR, fuzzing::gameRegistry());
    try {
        (void)assets.loadTemplate(file);
    } catch (const engine::LoadError&) {
    }
    try {
        (void)assets.loadDataAsset(file);
    } catch (const engine::LoadError&) {
    }
    return 0;
}
