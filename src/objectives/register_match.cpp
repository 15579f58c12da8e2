#include "objectives/register_match.h"

#include "objectives/level_data.h"
#include "objectives/score_bar.h"
#include "platform/registry.h"

namespace game {

void registerMatchComponents(engine::Registry& registry) {
    registry.dataAsset<LevelData>("LevelData");
    registry.component<ScoreBar>("ScoreBar");
}

}  // namespace game
