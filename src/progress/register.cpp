#include "progress/register.h"

#include "engine/data/registry.h"
#include "progress/deleyed_start.h"
#include "progress/game_status.h"
#include "progress/pause_menu.h"
#include "progress/reset_game_status.h"

namespace game {

void registerProgressComponents(engine::Registry& registry) {
    // Loads before every other start hook of its scene, which may read it.
    registry.component<GameStatus>("GameStatus").startOrder(-100);
    registry.component<ResetGameStatus>("ResetGameStatus");
    registry.component<DeleyedStart>("DeleyedStart");
    registry.component<PauseMenu>("PauseMenu");
}

}  // namespace game
