#pragma once
// The sugar pickups a player sees lying on the field: not yet touched and
// not flying to the score.
#include <vector>

namespace engine {
class World;
class Entity;
}  // namespace engine

namespace play {

bool lies(const engine::Entity& pickup);
std::vector<engine::Entity*> lyingPickups(engine::World& world);

}  // namespace play
