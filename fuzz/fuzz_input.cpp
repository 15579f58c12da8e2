#include "fuzz_input.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game_registry.h"

namespace fuzzing {

std::string writeScratchFile(const uint8_t* data, size_t size, const std::string& name) {
    static const std::filesystem::path folder = [] {
        std::filesystem::path p = std::filesystem::temp_directory_path() / ("sugar-tactics-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    const std::filesystem::path file = folder / name;
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file.string();
}

engine::Registry& gameRegistry() {
    static engine::Registry* registry = [] {
        auto* r = new engine::Registry;
        game::registerAll(*r);
        return r;
    }();
    return *registry;
}

}  // namespace fuzzing
