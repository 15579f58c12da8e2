#pragma once
#include <functional>

#include "app/options.h"

namespace engine {
class World;
}

namespace app {

// Called with the world once its first scene is loaded, before the first
// frame: how a test puts its own probes into a real run.
using BeforeLoop = std::function<void(engine::World&)>;

// Sets up the engine and the game from the options and runs the main loop.
// Returns the exit status: 0 normal end, 2 bad arguments or data, 1 internal fault.
int run(const Options& options, const BeforeLoop& beforeLoop = {});

}  // namespace app
