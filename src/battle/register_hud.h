#pragma once

namespace engine {
class Registry;
}

namespace game {

// The battle HUD: hero icons, their colours and the order markers.
void registerHudComponents(engine::Registry& registry);

}  // namespace game
