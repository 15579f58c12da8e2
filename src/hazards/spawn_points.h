#pragma once
// Where the spawners drop what they spawn: a uniformly chosen active entity
// with the spawner's tag, drawn from the game's one random generator.
#include <string_view>

namespace engine {
class Component;
class Entity;
}  // namespace engine

namespace game {

// None, with an error line naming the spawner, when no such entity is active.
engine::Entity* pickSpawnPoint(const engine::Component& spawner, std::string_view tag);

}  // namespace game
