#pragma once
// The home menu's play control: the collection, for the level chosen last.
#include "engine/core/component.h"
#include "engine/data/field_values.h"

namespace game {

class PlayPressed : public engine::Component {
public:
    void onPress();

    static const engine::FieldTable<PlayPressed> fields;
};

}  // namespace game
