#pragma once

namespace engine {
class Registry;
}

namespace game {

// The match's score bar, countdown and end, with the battle's start
// countdown and pause menu.
void registerMatchComponents(engine::Registry& registry);

}  // namespace game
