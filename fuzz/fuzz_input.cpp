/*
 * Gives the fuzz targets their scratch file, the game's registry and a store that forgets, each
 * backed by a function-local static built on first use and kept for later inputs. The scratch
 * folder is deleted when its static is destroyed at exit, while the registry is left alive.
 */
#include "fuzz_input.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "game_registry.h"

namespace fuzzing {
namespace {

// One folder per process (libFuzzer's fork mode runs many), gone at exit.
struct ScratchFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("sugar-tactics-fuzz-" + std::to_string(getpid()));
    ScratchFolder() { std::filesystem::create_directories(path); }
    ~ScratchFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

class ForgetfulFileOps final : public engine::FileOps {
public:
    engine::FileRead readFile(const std::string&, std::size_t) override {
        return {std::make_error_code(std::errc::no_such_file_or_directory), {}};
    }
    std::error_code createDirectories(const std::string&) override { return {}; }
    std::error_code openForWrite(const std::string&, int& fd) override {
        // No real descriptor stands behind this success: write, sync and close ignore the number
        // they are given.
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
    engine::PathEntry lookUp(const std::string&) override { return {}; }
};

}  // namespace

std::string writeScratchFile(const uint8_t* data, size_t size, const std::string& name) {
    static const ScratchFolder folder;
    const std::filesystem::path file = folder.path / name;
    // The temporary stream closes at the end of this statement, so the bytes are flushed before
    // the caller opens the path. Truncating keeps the tail of a longer earlier input out.
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file.string();
}

engine::Registry& gameRegistry() {
    // Never deleted, so references to it stay valid even while other statics are destroyed.
    static engine::Registry* registry = [] {
        auto* r = new engine::Registry;
        game::registerAll(*r);
        return r;
    }();
    return *registry;
}

engine::FileOps& forgetfulFileOps() {
    static ForgetfulFileOps ops;
    return ops;
}

}  // namespace fuzzing
