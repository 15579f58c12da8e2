/*
 * Draws a text at its entity's position by asking the painter's text cache for a texture of the
 * string at the camera's current scale and laying it, tinted, on the screen at its own pixel size.
 */
#include "engine/render/text.h"

#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/data/strings.h"
#include "engine/render/render_painter.h"

namespace engine {

const FieldTable<Text> Text::fields(Renderer::commonFields(), {
                                                          field("text", &Text::text),
                                                          field("font", &Text::font),
                                                          field("fontSize", &Text::fontSize),
                                                          field("alignment", &Text::alignment),
                                                      });

void Text::draw(Painter& painter) {
    if (!painter.view()) return;
    // At 96 pixels per unit a fontSize of 0.5 asks for a 48 pixel font; a zoom that changes the
    // rounded size needs another texture.
    int pixels = static_cast<int>(std::lround(fontSize * painter.view()->pixelsPerUnit()));
    Strings* strings = Strings::of(world());
    const TextTexture* t = painter.texts().get(strings ? strings->resolve(text) : text, font, pixels, 0, alignment);
    if (!t) return;
    Vec2 at = painter.view()->worldToScreen(entity().position().xy());
    auto w = static_cast<float>(t->width), h = static_cast<float>(t->height);
    // With a 100 pixel wide text at x 300, left becomes 300 for Left, 250 for Center and 200 for
    // Right.
    float left = alignment == TextAlignment::Left ? at.x : alignment == TextAlignment::Right ? at.x - w : at.x - w / 2;
    painter.picture(t->texture, {left, at.y - h / 2, w, h}, color);
}

}  // namespace engine
