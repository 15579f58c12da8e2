#pragma once
// The look of a control that cannot do its work now (a price the coins do
// not reach): its own picture swapped for `disabledPicture`, every icon on
// it and below it tinted `disabledTint` and every text written in
// `disabledTextColor`, dark on the grey to stay readable. It stays a button: a
// tap on it still reaches its operations, which say why nothing happens.
// Back to the authored look with setDisabled(false).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/field_values.h"

namespace engine {
class UIElement;
}

namespace game {

class DisabledLook : public engine::Component {
public:
    engine::PictureRef disabledPicture;  // none: the own picture is tinted like the rest
    engine::Color disabledTint{0.6f, 0.58f, 0.62f, 0.85f};  // multiplies each icon's colour
    engine::Color disabledTextColor{0.3f, 0.27f, 0.33f, 1};

    void setDisabled(bool disabled);
    bool disabled() const { return disabled_; }

    static const engine::FieldTable<DisabledLook> fields;

private:
    struct Authored {
        engine::Ref<engine::UIElement> element;
        engine::Color color;
    };
    void rememberAuthoredLook();
    engine::Color disabledColorOf(const engine::UIElement& element, engine::Color authored,
                                  bool ownPictureSwapped) const;

    bool disabled_ = false;
    bool remembered_ = false;
    engine::PictureRef authoredPicture_;
    std::vector<Authored> authored_;
};

}  // namespace game
