#include "engine/render/sprite_renderer.h"

#include "engine/core/entity.h"
#include "engine/data/fields.h"
#include "engine/render/render_painter.h"
#include "engine/render/render_textures.h"

namespace engine {

const FieldTable<SpriteRenderer> SpriteRenderer::fields(
    Renderer::commonFields(), {
                          field("picture", &SpriteRenderer::picture),
                          field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit),
                          field("look", &SpriteRenderer::look),
                          field("outlineColor", &SpriteRenderer::outlineColor),
                          field("outlineWidth", &SpriteRenderer::outlineWidth),
                      });

namespace {
Quad screenCorners(const Entity& e, const View& view, float halfWidth, float halfHeight) {
    const Vec2 local[4] = {{-halfWidth, -halfHeight}, {halfWidth, -halfHeight}, {halfWidth, halfHeight}, {-halfWidth, halfHeight}};
    Quad corners;
    for (int i = 0; i < 4; ++i) corners[static_cast<size_t>(i)] = view.worldToScreen(e.transformPoint(local[i]).xy());
    return corners;
}
}  // namespace

void SpriteRenderer::draw(Painter& painter) {
    const TextureInfo* texture = painter.textures().get(picture);
    if (!texture || !painter.view() || pixelsPerUnit <= 0) return;
    float halfWidth = static_cast<float>(texture->width) / pixelsPerUnit / 2;
    float halfHeight = static_cast<float>(texture->height) / pixelsPerUnit / 2;
    if (look == SpriteLook::Outlined && texture->silhouette)
        painter.quad(screenCorners(entity(), *painter.view(), halfWidth + outlineWidth, halfHeight + outlineWidth),
                     outlineColor, texture->silhouette);
    painter.quad(screenCorners(entity(), *painter.view(), halfWidth, halfHeight), color, texture->texture);
}

}  // namespace engine
