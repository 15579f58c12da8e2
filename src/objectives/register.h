/*
 * Declares the objectives' registration; the forward declaration spares includers the registry
 * header.
 */
#pragma once

namespace engine {
class Registry;
}

namespace game {

void registerObjectivesComponents(engine::Registry& registry);

}  // namespace game
