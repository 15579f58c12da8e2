#pragma once
// Lets an animation event remove the entity whose animation it sits in.
#include "engine/core/component.h"
#include "engine/data/field_values.h"

namespace game {

class Disapear : public engine::Component {
public:
    void selfDestroy();
    static const engine::FieldTable<Disapear> fields;
};

}  // namespace game
