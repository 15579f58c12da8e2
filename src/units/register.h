/*
 * Declares the call that enters the unit components into a registry.
 */
#pragma once

namespace engine {
class Registry;
}

namespace game {

void registerUnitsComponents(engine::Registry& registry);

}  // namespace game
