// Any bytes as the layer table (layers.json): reading it either refuses it
// with a LoadError naming the file or gives layers that each find their own
// name and meet symmetrically, as the physics takes them to.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "engine/data/layers.h"
#include "engine/data/load_context.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::LogCapture quiet;
    const std::filesystem::path file = fuzzing::writeScratchFile(data, size, "layers.json");
    engine::Assets assets(file.parent_path().string(), fuzzing::gameRegistry());
    try {
        const engine::Layers& layers = assets.layers();
        if (layers.count() > engine::Layers::kMaxLayers) std::abort();
        for (int a = 0; a < layers.count(); ++a) {
            const int found = layers.index(layers.name(a));
            if (found < 0 || found > a) std::abort();
            for (int b = 0; b < layers.count(); ++b)
                if (layers.meet(a, b) != layers.meet(b, a) ||
                    layers.meet(a, b) != ((layers.meetMask(a) & engine::Layers::bit(b)) != 0))
                    std::abort();
        }
    } catch (const engine::LoadError& e) {
        if (std::string(e.what()).find("layers.json") == std::string::npos) std::abort();
    }
    return 0;
}
