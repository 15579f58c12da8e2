#pragma once
// Leaves `objectToSpawn` behind, at its own position and rotation, when its
// entity is destroyed in play. A scene change or the game's end spawns
// nothing: the spawned entity would outlive the scene it was meant for.
#include "engine/core/component.h"
#include "engine/data/field_values.h"

namespace game {

class SpawnOnDestroy : public engine::Component {
public:
    void onDestroy() override;

    static const engine::FieldTable<SpawnOnDestroy> fields;

private:
    engine::TemplateRef objectToSpawn;
};

}  // namespace game
