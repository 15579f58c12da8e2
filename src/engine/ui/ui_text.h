#pragma once
// A UI text: UTF-8, `fontSize` reference pixels tall, wrapped to the
// element's width, aligned left, centre or right and centred vertically.
// Not a raycast target unless asked: labels should not swallow taps. A text
// that `shrinkToFit` (a number that grows with the player's progress) is
// drawn smaller where it would not fit on one line of the element's width.
#include <optional>
#include <string>

#include "engine/render/text_cache.h"
#include "engine/ui/ui_element.h"

namespace engine {

class UIText : public UIElement {
public:
    std::string text;
    FontRef font;  // none: the default font
    float fontSize = 32;
    TextAlignment alignment = TextAlignment::Center;
    bool shrinkToFit = false;
    UIText() { raycastTarget = false; }
    static const FieldTable<UIText> fields;

    void setText(std::string t) { text = std::move(t); }
    void drawUI(Painter& painter, const UIPlacement& at) override;
    // Where its glyphs' pixels land on the screen when drawn at `at`; none
    // for a text that draws nothing.
    std::optional<ScreenRect> glyphBounds(TextCache& texts, const UIPlacement& at) const;

private:
    const TextTexture* picture(TextCache& texts, const UIPlacement& at) const;
    int pixelSize(TextCache& texts, const UIPlacement& at) const;
    ScreenRect placeOf(const TextTexture& t, const UIPlacement& at) const;
};

}  // namespace engine
