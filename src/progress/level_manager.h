#pragma once
// The home menu's set of level buttons (entities tagged "levelButton").
#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/data/field_values.h"

namespace game {

class LevelManager : public engine::Component {
public:
    std::vector<engine::EntityRef> levels;  // found at start

    void onStart() override;
    // Tells every other level button it is not the pressed one.
    void onLevelClick(int level);

    static const engine::FieldTable<LevelManager> fields;
};

}  // namespace game
