/*
 * Keeps a current and a maximum value and draws their ratio as layered rectangles, computed afresh
 * at each draw.
 */
#include "engine/ui/ui_health_bar.h"

#include <algorithm>

#include "engine/data/fields.h"
#include "engine/render/render_painter.h"
#include "engine/render/render_textures.h"

namespace engine {

const FieldTable<HealthBar> HealthBar::fields(UIElement::commonFields(), {
                                                                     field("current", &HealthBar::current),
                                                                     field("maximum", &HealthBar::maximum),
                                                                     field("backgroundColor", &HealthBar::backgroundColor),
                                                                     field("mark", &HealthBar::mark),
                                                                     field("markSize", &HealthBar::markSize),
                                                                 });

void HealthBar::updateBar(float currentValue, float maximumValue) {
    current = currentValue;
    maximum = maximumValue;
}

// The maximum is tested first, so the division never sees zero; the clamp keeps the fill inside
// the bar: 150 of 100 gives 1, -5 of 100 gives 0.
float HealthBar::fraction() const { return maximum > 0 ? std::clamp(current / maximum, 0.0f, 1.0f) : 0.0f; }

void HealthBar::drawUI(Painter& painter, const UIPlacement& at) {
    painter.rect(at.rect, backgroundColor);
    // Painted after the background, which then shows only where the fill ends or lets it through.
    painter.rect({at.rect.x, at.rect.y, at.rect.w * fraction(), at.rect.h}, color);
    if (const TextureInfo* t = painter.textures().get(mark)) {
        float side = markSize * at.pixelsPerUnit;
        // Centred on the left edge, so half of the mark sticks out: with x 100 and side 20 it
        // spans 90 to 110.
        painter.picture(t->texture, {at.rect.x - side / 2, at.rect.y + (at.rect.h - side) / 2, side, side},
                        Color::white());
    }
}

}  // namespace engine
