#pragma once
// What UI images, texts and health bars share: a rectangle and a colour.
//
// Under a Canvas, `size` and the entity's position are in the canvas's
// reference pixels (y up): the element's pivot sits at `anchor` (a fraction of
// the canvas, 0..1) plus the entity's offset from the canvas entity. Outside
// any canvas the element sits in the world at its entity, `size` in world
// units (a health bar over a unit).
#include <optional>

#include "engine/render/camera.h"
#include "engine/core/component.h"
#include "engine/data/field_values.h"
#include "engine/core/math.h"

namespace engine {

class Painter;
class Canvas;

struct UIPlacement {
    ScreenRect rect;
    float pixelsPerUnit = 1;  // screen pixels per reference pixel (or per world unit)
};

class UIElement : public Component {
public:
    Vec2 size{100, 100};
    Vec2 anchor{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Color color;
    // Only raycast targets count for the UI ray cast and "pointer over UI".
    bool raycastTarget = true;
    // The shared fields, for the tables of the element types (a function: see
    // Renderer::commonFields).
    static FieldTable<UIElement> commonFields();

    void setColor(Color c) { color = c; }
    // The canvas it belongs to, or null for an element in the world.
    Canvas* canvas() const;
    // Where it is on the screen; none for a world element without a camera.
    std::optional<UIPlacement> placement(const ScreenRect& viewport, const View* worldView) const;
    virtual void drawUI(Painter& painter, const UIPlacement& at) = 0;
};

}  // namespace engine
