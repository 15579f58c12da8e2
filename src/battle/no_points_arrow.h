#pragma once
// On the field's "No points" sign: an arrow that stands beside the sign on
// the side of the HUD's command-point meter and points at it, so that the
// sign says what was missing. It finds the meter's UI element by the
// entity's name and turns toward it every frame the sign is shown.
#include <string>

#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/data/field_values.h"

namespace engine {
class UIElement;
}

namespace game {

class NoPointsArrow : public engine::Component {
public:
    std::string meter = "PointsMeter";  // the entity of the meter's UI element
    float distance = 0.5f;  // world units from the sign's middle
    static const engine::FieldTable<NoPointsArrow> fields;

    void onFrame() override;

private:
    const engine::UIElement* meterElement();

    engine::Ref<engine::UIElement> meter_;
    bool missing_ = false;  // the meter was looked for and is not there
};

}  // namespace game
