/*
 * Declares the call that registers the battle's types with a registry.
 */
#pragma once

namespace engine {
class Registry;
}

namespace game {

void registerBattleComponents(engine::Registry& registry);

}  // namespace game
