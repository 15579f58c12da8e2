/*
 * Declares the function that registers the progress components with a registry.
 */
#pragma once

namespace engine {
class Registry;
}

namespace game {

void registerProgressComponents(engine::Registry& registry);

}  // namespace game
