#pragma once
// Drops `objToSpawn` at a random spawn point (an active entity tagged
// "ObjectSpawnPos") plus `offset` whenever strictly more than `cooldown`
// seconds of game clock have passed since the last drop. The count starts
// from 0, so the first drop comes in the first frame in which the game clock
// is beyond `cooldown`.
#include "engine/core/component.h"
#include "engine/data/field_values.h"
#include "engine/core/math.h"

namespace game {

class SpawnObjectAtRandom : public engine::Component {
public:
    void onFrame() override;

    static const engine::FieldTable<SpawnObjectAtRandom> fields;

private:
    engine::TemplateRef objToSpawn;
    double cooldown = 1;  // seconds of game time
    engine::Vec3 offset;
    double _cooldownStartTime = 0;  // game clock at the last drop
};

}  // namespace game
