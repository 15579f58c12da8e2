/*
 * Declares the function that registers the sound components with a registry.
 */
#pragma once

namespace engine {
class Registry;
}

namespace game {

void registerSoundComponents(engine::Registry& registry);

}  // namespace game
