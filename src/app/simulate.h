#pragma once
// `sugar-tactics simulate`: headless battles of the levels played by the
// bots, spread over worker processes, then the balance table on the
// standard output and a progress bar on the standard error meanwhile.
//
// Battle i of a level and strategy is seeded from (seed, level, strategy
// name, i) and played in a world of its own, made for it: the table is the
// same however many workers play it and in whatever order they finish.
// Each level is played with the collection of a player who has won every
// level before with three stars (play/collection_plan.h).
#include <string>

#include "app/options.h"

namespace app {

// Returns the exit status: 0, 2 for bad data, 1 for an internal fault.
int simulate(const SimulateOptions& options, const std::string& assetsDir);

}  // namespace app
