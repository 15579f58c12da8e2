/*
 * Forward declares Registry, so callers avoid the engine's registry header.
 */
#pragma once

namespace engine {
class Registry;
}

namespace game {

void registerAiComponents(engine::Registry& registry);

}  // namespace game
