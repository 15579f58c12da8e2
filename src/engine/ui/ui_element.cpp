/*
 * Works out where a UI element lies on the screen. Under a canvas the rectangle is built in
 * reference pixels and the canvas converts it; elsewhere it is built around the entity's point in
 * the world view.
 */
#include "engine/ui/ui_element.h"

#include <cmath>

#include "engine/data/fields.h"
#include "engine/ui/canvas.h"
#include "engine/core/entity.h"

namespace engine {

FieldTable<UIElement> UIElement::commonFields() {
    return {
        field("size", &UIElement::size),     field("anchor", &UIElement::anchor),
        field("pivot", &UIElement::pivot),   field("color", &UIElement::color),
        field("raycastTarget", &UIElement::raycastTarget),
    };
}

namespace {
// The product of the local scales from `e` up to (not including) `top`.
Vec2 scaleBelow(const Entity& e, const Entity* top) {
    Vec2 s{1, 1};
    // Absolute values keep the rectangle's width and height from turning negative under a mirrored
    // entity.
    for (const Entity* at = &e; at && at != top; at = at->parent())
        s = {s.x * std::abs(at->localScale().x), s.y * std::abs(at->localScale().y)};
    return s;
}
}  // namespace

Canvas* UIElement::canvas() const { return entity().getComponentInParent<Canvas>(); }

std::optional<UIPlacement> UIElement::placement(const ScreenRect& viewport, const View* worldView) const {
    if (Canvas* c = canvas()) {
        // Stops below the canvas entity, so the canvas's own scale does not affect the size.
        Vec2 scale = scaleBelow(entity(), &c->entity());
        Vec2 extent{size.x * scale.x, size.y * scale.y};
        Vec2 offset = (entity().position() - c->entity().position()).xy();
        // With anchor 0.5, a reference width of 540 and an offset of 20, the pivot is at x = 290;
        // a width of 100 with pivot 0.5 then starts at 240.
        Vec2 pivotAt{anchor.x * c->referenceResolution.x + offset.x, anchor.y * c->referenceResolution.y + offset.y};
        return c->toScreen(viewport, {pivotAt.x - pivot.x * extent.x, pivotAt.y - pivot.y * extent.y}, extent);
    }
    if (!worldView) return std::nullopt;
    Vec2 scale = scaleBelow(entity(), nullptr);
    float ppu = worldView->pixelsPerUnit();
    Vec2 extent{size.x * scale.x * ppu, size.y * scale.y * ppu};
    Vec2 at = worldView->worldToScreen(entity().position().xy());
    // Screen y grows downwards, hence 1 - pivot.y: a pivot.y of 0 puts the bottom edge on the
    // entity's point.
    return UIPlacement{{at.x - pivot.x * extent.x, at.y - (1 - pivot.y) * extent.y, extent.x, extent.y}, ppu};
}

}  // namespace engine
