#pragma once
// The game as the application sets it up, without a window: the real
// registry, assets and build list, a preference store in a temporary file.
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/audio/audio_device.h"
#include "game_registry.h"
#include "engine/data/assets.h"
#include "engine/data/prefs_store.h"
#include "engine/data/registry.h"
#include "engine/data/scene_manager.h"
#include "engine/core/world.h"

namespace bench {

inline std::string temporaryPrefsPath() {
    return (std::filesystem::temp_directory_path() / ("sugar-tactics-bench-" + std::to_string(getpid()) + ".json"))
        .string();
}

// The benchmark program's sound output, which its worlds play through.
inline engine::AudioDevice& audioDevice() {
    static engine::AudioDevice device;
    return device;
}

struct GameWorld {
    GameWorld() : assets(ST_ASSETS_DIR, registry), prefs(temporaryPrefsPath()) {
        game::registerAll(registry);
        registry.setAudio(&audioDevice());
        world = std::make_unique<engine::World>(registry, assets);
        world->setPrefs(&prefs);
        world->scenes().readBuildList();
        for (int slot = 0; slot < 3; ++slot) prefs.setInt("player" + std::to_string(slot + 1), slot);
    }
    ~GameWorld() {
        world.reset();
        std::error_code ec;
        std::filesystem::remove(temporaryPrefsPath(), ec);
    }

    engine::Registry registry;
    engine::Assets assets;
    engine::PrefsStore prefs;
    std::unique_ptr<engine::World> world;
};

}  // namespace bench
