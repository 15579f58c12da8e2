/*
 * Binds each AI component type to the name the registry knows it by.
 */
#include "ai/register.h"

#include "ai/ai1.h"
#include "ai/ai2.h"
#include "ai/ai_logic.h"
#include "engine/data/registry.h"

namespace game {

void registerAiComponents(engine::Registry& registry) {
    registry.component<AI1>("AI1");
    registry.component<AI2>("AI2");
    registry.component<AILogic>("AILogic");
}

}  // namespace game
