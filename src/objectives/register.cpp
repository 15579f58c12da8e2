/*
 * Enters the objectives' component types, and LevelData as a data asset, under fixed names in the
 * registry it is given.
 */
#include "objectives/register.h"

#include "objectives/button_check.h"
#include "objectives/end_game.h"
#include "objectives/hill.h"
#include "objectives/level_data.h"
#include "objectives/points_added_text.h"
#include "objectives/score_bar.h"
#include "objectives/score_flash.h"
#include "objectives/score_marker.h"
#include "objectives/sugar_manager.h"
#include "objectives/timer_countdown.h"
#include "engine/data/registry.h"

namespace game {

void registerObjectivesComponents(engine::Registry& registry) {
    registry.component<SugarManager>("SugarManager");
    registry.component<Hill>("Hill");
    registry.component<PointsAddedText>("PointsAddedText");
    registry.component<ScoreBar>("ScoreBar");
    registry.component<ScoreMarker>("ScoreMarker");
    registry.component<ScoreFlash>("ScoreFlash");
    registry.component<TimerCountdown>("TimerCountdown");
    registry.component<EndGame>("EndGame");
    registry.component<buttonCheck>("buttonCheck");
    // This name is the "type" value that a level file such as Level1.json carries, so renaming it
    // here means changing those files too. It goes in through dataAsset because LevelData derives
    // from DataAsset, not Component.
    registry.dataAsset<LevelData>("LevelData");
}

}  // namespace game
