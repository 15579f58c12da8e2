#pragma once
// A world for tests: the real registry of the game, the real assets folder
// (or a folder of the test's own), fixed frame times. After each frame it
// runs, the world's bookkeeping is validated: the first fault fails the test
// with the frame that made it.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/audio/audio_device.h"
#include "game_registry.h"
#include "engine/data/assets.h"
#include "engine/data/prefs_store.h"
#include "engine/data/registry.h"
#include "engine/core/world.h"

namespace testing_support {

// A folder removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path write(const std::string& relative, const std::string& text) const;

private:
    std::filesystem::path path_;
};

// The sound output of the test program (SDL's dummy driver under ctest),
// which every TestWorld plays through: SDL_mixer has one a process.
engine::AudioDevice& audioDevice();

struct TestWorld {
    explicit TestWorld(std::string assetsDir = ST_ASSETS_DIR, void (*extraRegistration)(engine::Registry&) = nullptr);

    // Runs `frames` frames of `dt` seconds each.
    void run(int frames, double dt = 1.0 / 60.0);
    // Runs frames until `seconds` of real time have passed.
    void runSeconds(double seconds, double dt = 1.0 / 60.0);

    engine::Registry registry;
    engine::Assets assets;
    TempDir prefsDir;
    // A fresh, empty store of the test's own, already set on the world.
    engine::PrefsStore prefs;
    std::unique_ptr<engine::World> world;

private:
    void runValidatedFrame(double dt);
    bool faultReported_ = false;  // one failure, not one per frame after it
};

}  // namespace testing_support
