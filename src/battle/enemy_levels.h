#pragma once
// How strong a battle's enemies are. Enemy units take their numbers from the
// levels stored under "Hero_100_Level", "Hero_101_Level" and
// "Hero_102_Level", read in their start hooks, so a battle scene states its
// enemies' levels by writing those keys in this component's creation hook,
// which runs before any start hook of the scene. Enemies created later
// (minions, respawns) read the same keys; the scene's game status loads and
// saves the values as they were written.
#include <vector>

#include "engine/core/component.h"
#include "engine/data/field_values.h"

namespace game {

class EnemyLevels : public engine::Component {
public:
    // Levels of the enemy kinds 100, 101 and 102, in that order.
    std::vector<int> levels{1, 1, 1};
    static const engine::FieldTable<EnemyLevels> fields;

    void onCreate() override;
};

}  // namespace game
