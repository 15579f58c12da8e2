#pragma once
namespace engine {
class Registry;
}
namespace game {
// Registers every component and data asset type of the game (and of the
// engine) under the names scene files use.
void registerAll(engine::Registry& registry);
}  // namespace game
