#pragma once
// Opens and closes a panel of a menu (the home menu's settings) from its
// controls.
#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/data/field_values.h"

namespace game {

class PanelToggle : public engine::Component {
public:
    engine::EntityRef panel;

    void Show();
    void Hide();

    static const engine::FieldTable<PanelToggle> fields;
};

}  // namespace game
