#pragma once
// Lets an animation event remove the entity whose animation it sits in.
#include "platform/component.h"
#include "platform/fields.h"

namespace game {

class Disapear : public engine::Component {
public:
    void selfDestroy();
    static const engine::FieldTable<Disapear> fields;
};

}  // namespace game
