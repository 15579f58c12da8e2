#pragma once
// Tasks spread over child processes: each worker is forked from this process
// before it makes any world (the engine's worlds are one process's, not
// threads'), takes one task at a time through a pipe and sends its result
// back, so that a quick worker takes more. A task's result depends only on
// its number, never on the worker that ran it.
#include <cstddef>
#include <functional>
#include <vector>

#include "play/battle_play.h"

namespace app {

using BattleWork = std::function<play::BattleResult(size_t task)>;

// Runs tasks 0 to count - 1 on `jobs` workers and returns their results by
// task number; `done(n)` hears every finished task. Throws
// std::runtime_error when a worker cannot start or ends before its task is done
// (its own message is on the standard error).
std::vector<play::BattleResult> runInWorkers(size_t count, unsigned jobs, const BattleWork& work,
                                             const std::function<void(size_t done)>& done);

// The cores this process may run on.
unsigned usableCores();

}  // namespace app
