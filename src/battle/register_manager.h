#pragma once

namespace engine {
class Registry;
}

namespace game {

// The battle manager, the battle set-up and the hero pool.
void registerManagerComponents(engine::Registry& registry);

}  // namespace game
