#pragma once
// Once its entity comes close enough to the watched entity, both are gone.
#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/data/field_values.h"

namespace game {

class DestroyOnObjetTouch : public engine::Component {
public:
    void onFrame() override;

    static const engine::FieldTable<DestroyOnObjetTouch> fields;

private:
    engine::EntityRef objectThatTouchWouldDestory;
    float distanceToDestory = 0;  // compared with the squared distance
};

}  // namespace game
