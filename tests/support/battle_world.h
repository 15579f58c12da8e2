#pragma once
// A test world ready to play the battles of the build list: the build list
// read and a deck of the first three heroes in its store.
#include <string>

#include "engine/data/scene_manager.h"
#include "support/test_world.h"

namespace testing_support {

struct BattleWorld : TestWorld {
    BattleWorld() {
        world->scenes().readBuildList();
        for (int slot = 0; slot < 3; ++slot) prefs.setInt("player" + std::to_string(slot + 1), slot);
    }
};

}  // namespace testing_support
