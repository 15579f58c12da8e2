#include "game_registry.h"

#include "foundation/register.h"
#include "platform/builtin_components.h"

namespace game {

void registerAll(engine::Registry& registry) {
    engine::registerEngineComponents(registry);
    registerFoundationComponents(registry);
}

}  // namespace game
