/*
 * Declares the call that adds the effect types to a registry.
 */
#pragma once

namespace engine {
class Registry;
}

namespace game {

void registerEffectsComponents(engine::Registry& registry);

}  // namespace game
