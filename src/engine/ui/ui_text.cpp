/*
 * Turns a text or its key into a cached texture and places that in the element's rectangle.
 * Drawing and glyphBounds both go through picture, which resolves the string and chooses the pixel
 * size, and then placeOf, so the reported bounds match what is drawn.
 */
#include "engine/ui/ui_text.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/render/render_painter.h"

namespace engine {

const FieldTable<UIText> UIText::fields(UIElement::commonFields(), {
                                                               field("text", &UIText::text),
                                                               field("font", &UIText::font),
                                                               field("fontSize", &UIText::fontSize),
                                                               field("alignment", &UIText::alignment),
                                                               field("shrinkToFit", &UIText::shrinkToFit),
                                                           });

std::string UIText::shownText() const {
    Strings* strings = Strings::of(world());
    // Without a Strings in the world the raw text is shown, a leading "@" included.
    return strings ? strings->resolve(text, args_) : text;
}

// A text's width grows about with its size: scaled down to the width, then a
// pixel smaller at a time where the font's hinting still makes it too wide.
int UIText::pixelSize(TextCache& texts, const std::string& text, const UIPlacement& at) const {
    int pixels = static_cast<int>(std::lround(fontSize * at.pixelsPerUnit));
    int room = static_cast<int>(at.rect.w);
    // Width 0 stands for "do not shrink" and passes the next test for any room of 0 or more.
    int width = shrinkToFit ? texts.lineWidth(text, font, pixels) : 0;
    if (width <= room) return pixels;
    // Width exceeds room here, so it is not 0 for a room of 0 or more. Multiplying before the
    // integer division keeps precision: 40 pixels, 300 wide, in a room of 200 give 26. One pixel
    // is the floor, even if the text is still too wide.
    pixels = std::max(1, pixels * room / width);
    while (pixels > 1 && texts.lineWidth(text, font, pixels) > room) --pixels;
    return pixels;
}

const TextTexture* UIText::picture(TextCache& texts, const UIPlacement& at) const {
    // At least 1, so that an element narrower than a pixel does not ask for a wrap width of 0.
    int wrap = std::max(1, static_cast<int>(at.rect.w));
    std::string shown = shownText();
    return texts.get(shown, font, pixelSize(texts, shown, at), wrap, alignment);
}

ScreenRect UIText::placeOf(const TextTexture& t, const UIPlacement& at) const {
    auto w = static_cast<float>(t.width), h = static_cast<float>(t.height);
    float left = alignment == TextAlignment::Left    ? at.rect.x
                 : alignment == TextAlignment::Right ? at.rect.x + at.rect.w - w
                                                     : at.rect.x + (at.rect.w - w) / 2;
    return {left, at.rect.y + (at.rect.h - h) / 2, w, h};
}

void UIText::drawUI(Painter& painter, const UIPlacement& at) {
    if (const TextTexture* t = picture(painter.texts(), at)) painter.picture(t->texture, placeOf(*t, at), color);
}

std::optional<ScreenRect> UIText::glyphBounds(TextCache& texts, const UIPlacement& at) const {
    const TextTexture* t = picture(texts, at);
    // An ink box whose right edge is 0 holds no glyph pixels. The ink box is relative to the
    // texture, hence the shift by the texture's place below.
    if (!t || t->ink.right == 0) return std::nullopt;
    ScreenRect placed = placeOf(*t, at);
    return ScreenRect{placed.x + static_cast<float>(t->ink.left), placed.y + static_cast<float>(t->ink.top),
                      static_cast<float>(t->ink.right - t->ink.left), static_cast<float>(t->ink.bottom - t->ink.top)};
}

}  // namespace engine
