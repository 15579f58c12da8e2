#pragma once
// Splits off an enemy minion whenever strictly more than `cooldown` seconds
// of game clock have passed since the start hook or the last split: the
// minion appears at a random enemy respawn point (an active entity tagged
// "RespawnEnemies") and is handed every living hero as a target.
#include "engine/core/component.h"
#include "engine/data/field_values.h"

namespace engine {
class Entity;
}

namespace game {

class SplitOverTime : public engine::Component {
public:
    void onStart() override;
    void onFrame() override;

    static const engine::FieldTable<SplitOverTime> fields;

private:
    void handTargets(engine::Entity& minion) const;

    double cooldown = 5;  // seconds of game time
    engine::TemplateRef minions;
    double lastSplitTime = 0;  // game clock at the start hook or the last split
};

}  // namespace game
