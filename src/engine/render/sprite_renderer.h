#pragma once
// A picture in the world, centred on its entity, `pixelsPerUnit` picture
// pixels to a world unit, turned and scaled with the entity (a negative scale
// mirrors it). An `upright` sprite keeps the scales but not the turning of
// its entity and ancestors: a character drawn from the front stays on its
// feet whichever way its unit is turned. Two looks: plain, and outlined,
// where a tinted silhouette slightly larger than the picture is drawn under it.
// A `flash` colour with some alpha lays the picture's silhouette over it in
// that colour (a unit lit up by a hit), leaving `color` to whoever tints it.
#include <string_view>
#include <utility>

#include "engine/render/renderer.h"

namespace engine {

enum class SpriteLook { Plain, Outlined };
template <>
struct EnumNames<SpriteLook> {
    static constexpr std::pair<SpriteLook, std::string_view> values[] = {{SpriteLook::Plain, "Plain"},
                                                                         {SpriteLook::Outlined, "Outlined"}};
};

class SpriteRenderer : public Renderer {
public:
    PictureRef picture;
    float pixelsPerUnit = 100;
    SpriteLook look = SpriteLook::Plain;
    Color outlineColor{1, 0.9f, 0.2f, 1};
    float outlineWidth = 0.05f;  // world units around the picture, before the entity's scale
    bool upright = false;
    Color flash{1, 1, 1, 0};  // alpha 0: no flash
    static const FieldTable<SpriteRenderer> fields;

    void setPicture(PictureRef p) { picture = std::move(p); }
    void setLook(SpriteLook l) { look = l; }
    void draw(Painter& painter) override;
};

}  // namespace engine
