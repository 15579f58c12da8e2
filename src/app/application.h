#pragma once
#include "app/options.h"

namespace app {

// Sets up the engine and the game from the options and runs the main loop.
// Returns the exit status: 0 normal end, 2 bad arguments or data, 1 internal fault.
int run(const Options& options);

}  // namespace app
