/*
 * Declares the entry point that registers the combat components.
 */
#pragma once

namespace engine {
class Registry;
}

namespace game {

void registerCombatComponents(engine::Registry& registry);

}  // namespace game
