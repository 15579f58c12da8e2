#pragma once
// A health bar: the current value against the maximum as a filled part (in
// the element's colour) over a background. Outside a canvas it sits over its
// entity in the world, `size` in world units; it never takes taps. A `mark`
// picture, `markSize` on a side in the same units, caps the bar's left end
// (who the bar belongs to, told by shape as well as by colour).
#include "engine/ui/ui_element.h"

namespace engine {

class HealthBar : public UIElement {
public:
    float current = 1;
    float maximum = 1;
    Color backgroundColor{0.15f, 0.15f, 0.15f, 0.8f};
    PictureRef mark;  // none: a bare bar
    float markSize = 0.25f;
    HealthBar() {
        size = {0.6f, 0.08f};
        color = {0.2f, 0.85f, 0.2f, 1};
        raycastTarget = false;
    }
    static const FieldTable<HealthBar> fields;

    void updateBar(float currentValue, float maximumValue);
    // The filled part, 0..1 (0 for a maximum of 0 or less).
    float fraction() const;
    void drawUI(Painter& painter, const UIPlacement& at) override;
};

}  // namespace engine
