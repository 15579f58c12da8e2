#pragma once
// A text placed in the world (the points over a collected pickup): UTF-8,
// `fontSize` world units tall, aligned on its entity's position; an "@key"
// text is looked up in the world's Strings, as a UI text's is.
#include <string>

#include "engine/render/renderer.h"
#include "engine/render/text_cache.h"

namespace engine {

class Text : public Renderer {
public:
    std::string text;
    FontRef font;  // none: the default font
    float fontSize = 0.5f;
    TextAlignment alignment = TextAlignment::Center;
    static const FieldTable<Text> fields;

    void setText(std::string t) { text = std::move(t); }
    void draw(Painter& painter) override;
};

}  // namespace engine
