#pragma once
// The whole engine for a Registry: every module's components under the names
// scene files use, and the systems each World gets. It lives in the top
// module, the only one that may see all the others.
#include "engine/data/fwd.h"

namespace engine {
void registerEngineComponents(Registry& registry);
}  // namespace engine
