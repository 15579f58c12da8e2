#pragma once
// The battle's part of the run report: the score, the heroes in selection
// order with where they stand, the selected one and the heroes' command
// points, so that a scripted run shows what the player saw.
#include <nlohmann/json_fwd.hpp>

namespace engine {
class World;
}

namespace game {

void reportBattle(engine::World& world, nlohmann::json& report);

}  // namespace game
