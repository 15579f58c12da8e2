/*
 * Declares the one call that enters the tutorial components in a registry.
 */
#pragma once

namespace engine {
class Registry;
}

namespace game {

void registerTutorialsComponents(engine::Registry& registry);

}  // namespace game
