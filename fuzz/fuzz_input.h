#pragma once
// What every fuzz target shares: the loaders read files, so each input is
// written to one scratch file per process, and the game's registry is built
// once.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/data/file_ops.h"
#include "engine/data/registry.h"

namespace fuzzing {

// The input's bytes in a scratch file of this process; returns its path.
std::string writeScratchFile(const uint8_t* data, size_t size, const std::string& name);

// The game's registry with every component and data asset type.
engine::Registry& gameRegistry();

// File operations for a preference store that starts empty and keeps nothing:
// a fuzzed scene's saves must neither slow the run down nor carry over into
// the next input.
engine::FileOps& forgetfulFileOps();

}  // namespace fuzzing
