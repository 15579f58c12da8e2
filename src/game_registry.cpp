#include "game_registry.h"

#include "platform/builtin_components.h"

namespace game {

void registerAll(engine::Registry& registry) { engine::registerEngineComponents(registry); }

}  // namespace game
