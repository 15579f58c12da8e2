#pragma once
// --dump-registry: what the game's registration holds, as JSON, so that the
// docs can be made from it and checked against it (scripts/gen-registry-docs.py).
#include <nlohmann/json.hpp>

namespace app {

// {"modules": [{"name", "level"}...], "systems": [names in install order],
//  "types": [{"name", "kind": "component" | "data asset" | "state mark",
//             "fields": [{"name", "type"}...], "operations": [names]}...]}
nlohmann::json dumpRegistry();

}  // namespace app
