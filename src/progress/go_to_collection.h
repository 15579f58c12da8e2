#pragma once
// The home menu's collection control: the collection opened to look at the
// heroes, without its go control.
#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/data/field_values.h"

namespace game {

class GoToCollection : public engine::Component {
public:
    engine::EntityRef gs;  // the scene's game status entity

    void goToCollection();

    static const engine::FieldTable<GoToCollection> fields;
};

}  // namespace game
