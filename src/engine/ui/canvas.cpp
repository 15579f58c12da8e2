/*
 * Maps rectangles from reference pixels, with y up, to screen pixels, with y down, using one scale
 * for both axes.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/data/fields.h"

namespace engine {

const FieldTable<Canvas> Canvas::fields{
    field("referenceResolution", &Canvas::referenceResolution),
    field("sortingOrder", &Canvas::sortingOrder),
};

float Canvas::scaleIn(const ScreenRect& viewport) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    // The smaller ratio makes both sides fit: 540 by 960 in a field of 1080 by 1440 gives min(2,
    // 1.5) = 1.5, leaving 135 pixels on either side.
    return std::min(viewport.w / referenceResolution.x, viewport.h / referenceResolution.y);
}

UIPlacement Canvas::toScreen(const ScreenRect& viewport, Vec2 bottomLeft, Vec2 extent) const {
    float s = scaleIn(viewport);
    float originX = viewport.x + (viewport.w - referenceResolution.x * s) / 2;
    float originBottom = viewport.y + (viewport.h + referenceResolution.y * s) / 2;
    return {{originX + bottomLeft.x * s, originBottom - (bottomLeft.y + extent.y) * s, extent.x * s, extent.y * s}, s};
}

}  // namespace engine
