#pragma once
// A UI text: UTF-8, `fontSize` reference pixels tall, wrapped to the
// element's width, aligned left, centre or right and centred vertically.
// Not a raycast target unless asked: labels should not swallow taps. A text
// that `shrinkToFit` (a number that grows with the player's progress) is
// drawn smaller where it would not fit on one line of the element's width.
// A `text` of the form "@key" is looked up in the world's Strings when drawn,
// with the arguments code gave it, so a change of language shows at once.
#include <optional>
#include <string>

#include "engine/data/strings.h"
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

    void setText(std::string t) {
        text = std::move(t);
        args_.clear();
    }
    void setText(std::string t, TextArgs args) {
        text = std::move(t);
        args_ = std::move(args);
    }
    const TextArgs& args() const { return args_; }
    // What the player reads: `text`, or the text of its key.
    std::string shownText() const;
    void drawUI(Painter& painter, const UIPlacement& at) override;
    // Where its glyphs' pixels land on the screen when drawn at `at`; none
    // for a text that draws nothing.
    std::optional<ScreenRect> glyphBounds(TextCache& texts, const UIPlacement& at) const;

private:
    TextArgs args_;
    const TextTexture* picture(TextCache& texts, const UIPlacement& at) const;
    int pixelSize(TextCache& texts, const std::string& text, const UIPlacement& at) const;
    ScreenRect placeOf(const TextTexture& t, const UIPlacement& at) const;
};

}  // namespace engine
