// Any bytes as the preference store file: loading never throws, and what was
// loaded survives a save and a second load unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "fuzz_input.h"
#include "engine/core/log.h"
#include "engine/data/prefs_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::LogCapture quiet;
    const std::string file = fuzzing::writeScratchFile(data, size, "prefs.json");
    std::filesystem::remove(file + ".bak");
    engine::PrefsStore store(file);
    store.load();
    const nlohmann::json loaded = store.toJson();
    store.setInt("fuzz.saved", 1);
    if (!store.save()) std::abort();
    engine::PrefsStore reloaded(file);
    reloaded.load();
    reloaded.deleteKey("fuzz.saved");
    // Compared as text: a NaN is not equal to itself as a number.
    if (reloaded.toJson().dump() != loaded.dump()) std::abort();
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(file).parent_path()))
        if (entry.path().filename().string().starts_with("prefs.json.corrupt-")) std::filesystem::remove(entry.path());
    return 0;
}
