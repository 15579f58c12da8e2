/*
 * Declares the call that adds the hazard components to a registry.
 */
#pragma once

namespace engine {
class Registry;
}

namespace game {

void registerHazardsComponents(engine::Registry& registry);

}  // namespace game
