#include "progress/register.h"

#include "platform/registry.h"
#include "progress/game_status.h"
#include "progress/reset_game_status.h"

namespace game {

void registerProgressComponents(engine::Registry& registry) {
    // Loads before every other start hook of its scene, which may read it.
    registry.component<GameStatus>("GameStatus").startOrder(-100);
    registry.component<ResetGameStatus>("ResetGameStatus");
}

}  // namespace game
