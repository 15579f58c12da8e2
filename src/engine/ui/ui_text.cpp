/*
 * Draws a text element by asking the painter's text cache for one texture of the whole wrapped
 * text and placing it in the element's rectangle.
 */
#include "engine/ui/ui_text.h"

#include <cmath>

#include "engine/data/fields.h"
#include "engine/render/render_painter.h"

namespace engine {

const FieldTable<UIText> UIText::fields(UIElement::commonFields(), {
                                                               field("text", &UIText::text),
                                                               field("font", &UIText::font),
                                                               field("fontSize", &UIText::fontSize),
                                                               field("alignment", &UIText::alignment),
                                                           });

void UIText::drawUI(Painter& painter, const UIPlacement& at) {
    int pixels = static_cast<int>(std::lround(fontSize * at.pixelsPerUnit));
    // At least 1, so a collapsed element never asks for a zero or negative wrap width.
    int wrap = std::max(1, static_cast<int>(at.rect.w));
    const TextTexture* t = painter.texts().get(text, font, pixels, wrap, alignment);
    if (!t) return;
    auto w = static_cast<float>(t->width), h = static_cast<float>(t->height);
    // For a texture 60 wide in a rectangle at x 10 and 100 wide, left gives 10, right 50 and
    // centre 30.
    float left = alignment == TextAlignment::Left    ? at.rect.x
                 : alignment == TextAlignment::Right ? at.rect.x + at.rect.w - w
                                                     : at.rect.x + (at.rect.w - w) / 2;
    // Drawn at the texture's own size; text taller than the rectangle overhangs equally above and
    // below.
    painter.picture(t->texture, {left, at.rect.y + (at.rect.h - h) / 2, w, h}, color);
}

}  // namespace engine
