#pragma once
// Closes the gap that a hidden quit control (QuitControl) leaves at the
// bottom of a menu: where the world allows no quit, the menu's panel loses
// `gap` of its height and everything else of the menu moves down by half of
// it, so the remaining controls sit in a panel of their own size, centred as
// before.
//   "QuitlessLayout": {"panel": "Menu/Panel", "gap": 120}
#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/data/fields.h"

namespace engine {

class QuitlessLayout : public Component {
public:
    EntityRef panel;
    float gap = 0;  // the height the quit control and its spacing take, in reference pixels
    void onCreate() override;
    static const FieldTable<QuitlessLayout> fields;
};

}  // namespace engine
