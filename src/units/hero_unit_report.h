#pragma once
// The run report's "units" list: every unit of the scene, dead ones included,
// with its hero id, team, health left and deaths.
#include <nlohmann/json_fwd.hpp>

namespace engine {
class World;
}

namespace game {
void reportUnits(engine::World& world, nlohmann::json& report);
}  // namespace game
