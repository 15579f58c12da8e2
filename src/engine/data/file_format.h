#pragma once
// Every scene, template and data file may say which version of the file
// format it was written for: {"format": 1, ...}. A file without the number is
// of the current format; a number this build does not know is refused, so
// that a file written for a newer game never loads half understood.
#include <string>

#include "engine/data/load_context.h"

namespace engine {

inline constexpr int kCurrentFileFormat = 1;

// Checks the "format" member of a parsed file and removes it, so the loaders
// behind see only their own keys. Throws LoadError naming the file `shown`.
void takeFileFormat(Json& document, const std::string& shown);

}  // namespace engine
