#pragma once
// A UI picture (or, without one, a plain rectangle) in its colour, shown from
// the left up to `fillAmount` of its width (a fill bar at 0.5 is half full).
#include "engine/ui/ui_element.h"

namespace engine {

class UIImage : public UIElement {
public:
    PictureRef picture;
    float fillAmount = 1;  // 0..1, filling from the left
    static const FieldTable<UIImage> fields;

    void setPicture(PictureRef p) { picture = std::move(p); }
    void setFillAmount(float f);
    void drawUI(Painter& painter, const UIPlacement& at) override;
};

}  // namespace engine
