#pragma once
// The sound manager's operations for authored controls, reaching the live
// manager through `Instance`. A control cannot name the manager's entity:
// the menus' manager may be one kept from an earlier scene (the scene's own
// has then destroyed itself), and a template's control cannot name an entity
// of the scene that places it.
//
//   "onClick": [{"entity": "Menu", "component": "SoundControls", "operation": "DefaultButton"}]
#include "engine/core/component.h"
#include "engine/data/field_values.h"

namespace game {

class SoundControls : public engine::Component {
public:
    void PauseGame();
    void ResumeGame();
    void DefaultButton();

    static const engine::FieldTable<SoundControls> fields;
};

}  // namespace game
