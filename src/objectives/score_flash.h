#pragma once
// The score bar's answer to sugar changing hands: each score change flashes
// the bar in the colour of the side that gained (the player's when the score
// rose, the enemy's when it fell), so a player sees why the marker moved.
// It sits on the bar's entity, beside the ScoreBar, and goes with it.
#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/data/field_values.h"

namespace game {

class HudFlash;
class SugarManager;

class ScoreFlash : public engine::Component {
public:
    engine::Ref<HudFlash> playerGained;
    engine::Ref<HudFlash> enemyGained;
    static const engine::FieldTable<ScoreFlash> fields;

    void onStart() override;
    void onDestroy() override;

private:
    void ScoreUpdate(float newScore);

    engine::Ref<SugarManager> sugarManager_;  // whose score event this listens to
    float lastScore_ = 0;
};

}  // namespace game
