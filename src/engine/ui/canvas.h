#pragma once
// A UI canvas: its elements are laid out in reference pixels and scaled with
// the window, the reference rectangle fitted into the letterboxed field and
// centred. Canvases draw over the world, lower `sortingOrder` first; within a
// canvas, parents before children and siblings in order.
#include "engine/core/component.h"
#include "engine/data/field_values.h"
#include "engine/ui/ui_element.h"

namespace engine {

class Canvas : public Component {
public:
    Vec2 referenceResolution{540, 960};
    int sortingOrder = 0;
    static const FieldTable<Canvas> fields;

    // Screen pixels per reference pixel in `viewport`.
    float scaleIn(const ScreenRect& viewport) const;
    // A rectangle given by its bottom-left corner and size in reference pixels.
    UIPlacement toScreen(const ScreenRect& viewport, Vec2 bottomLeft, Vec2 extent) const;
};

}  // namespace engine
