#pragma once
// Fades a UI image (on its entity or its first child that has one) to
// transparent, `FadeRate` alpha per second of game time; the colour stays.
#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/data/field_values.h"

namespace engine {
class UIImage;
}

namespace game {

class FadeOut : public engine::Component {
public:
    float FadeRate = 1;  // alpha per second
    static const engine::FieldTable<FadeOut> fields;

    void onStart() override;
    void onFrame() override;

private:
    engine::Ref<engine::UIImage> image_;
};

}  // namespace game
