/*
 * Builds a game world on a temporary preference folder and steps it with fixed frame times. Both
 * run methods go through runValidatedFrame, so each frame is followed by a validation until one
 * fails.
 */
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <random>

namespace testing_support {

TempDir::TempDir() {
    static std::mt19937_64 names{std::random_device{}()};
    path_ = std::filesystem::temp_directory_path() / ("sugar-tactics-test-" + std::to_string(names()));
    std::filesystem::create_directories(path_);
}

// The error code overload keeps a failed removal from throwing out of the destructor.
TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::write(const std::string& relative, const std::string& text) const {
    std::filesystem::path p = path_ / relative;
    std::filesystem::create_directories(p.parent_path());
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the path is returned.
    std::ofstream(p, std::ios::binary) << text;
    return p;
}

engine::AudioDevice& audioDevice() {
    static engine::AudioDevice device;
    return device;
}

TestWorld::TestWorld(std::string assetsDir, void (*extraRegistration)(engine::Registry&))
    : assets(std::move(assetsDir), registry), prefs((prefsDir.path() / "prefs.json").string()) {
    game::registerAll(registry);
    if (extraRegistration) extraRegistration(registry);
    registry.setAudio(&audioDevice());
    prefs.load();
    world = std::make_unique<engine::World>(registry, assets);
    world->setPrefs(&prefs);
}

void TestWorld::run(int frames, double dt) {
    for (int i = 0; i < frames; ++i) runValidatedFrame(dt);
}

void TestWorld::runSeconds(double seconds, double dt) {
    // The small margin absorbs rounding: if 30 frames of 1/60 add up to just under 0.5, no 31st
    // frame runs.
    double end = world->clock().realTime() + seconds - 1e-9;
    while (world->clock().realTime() < end) runValidatedFrame(dt);
}

void TestWorld::runValidatedFrame(double dt) {
    world->runFrame(dt);
    // After the first fault frames still run, only unchecked.
    if (faultReported_) return;
    if (std::string fault = world->validate(); !fault.empty()) {
        faultReported_ = true;
        ADD_FAILURE() << "frame " << world->clock().frameCount() << ": the world is unsound: " << fault;
    }
}

}  // namespace testing_support
