/*
 * Registers a match set without the pickups and their manager, but with the start countdown and
 * the pause menu.
 */
#include "objectives/register_match.h"

#include "objectives/button_check.h"
#include "objectives/end_game.h"
#include "objectives/level_data.h"
#include "objectives/score_bar.h"
#include "objectives/timer_countdown.h"
#include "platform/registry.h"
#include "progress/deleyed_start.h"
#include "progress/pause_menu.h"

namespace game {

void registerMatchComponents(engine::Registry& registry) {
    // The five names from here to buttonCheck are also entered by registerObjectivesComponents, so
    // a rename has to be made in both.
    registry.dataAsset<LevelData>("LevelData");
    registry.component<ScoreBar>("ScoreBar");
    registry.component<TimerCountdown>("TimerCountdown");
    registry.component<EndGame>("EndGame");
    registry.component<buttonCheck>("buttonCheck");
    registry.component<DeleyedStart>("DeleyedStart");
    registry.component<PauseMenu>("PauseMenu");
}

}  // namespace game
