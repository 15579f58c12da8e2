#include "fuzz_input.h"

#include <unistd.h>

#include <cerrno>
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

namespace {

class ForgetfulFileOps final : public engine::FileOps {
public:
    engine::FileRead readFile(const std::string&, std::size_t) override {
        return {std::make_error_code(std::errc::no_such_file_or_directory), {}};
    }
    std::error_code createDirectories(const std::string&) override { return {}; }
    std::error_code openForWrite(const std::string&, int& fd) override {
        fd = -1;
        return {};
    }
    std::error_code write(int, std::string_view) override { return {}; }
    std::error_code sync(int) override { return {}; }
    std::error_code close(int) override { return {}; }
    std::error_code rename(const std::string&, const std::string&) override { return {}; }
    std::error_code syncDirectory(const std::string&) override { return {}; }
    std::error_code remove(const std::string&) override { return {}; }
    bool exists(const std::string&) override { return false; }
};

}  // namespace

engine::FileOps& forgetfulFileOps() {
    static ForgetfulFileOps ops;
    return ops;
}

}  // namespace fuzzing
