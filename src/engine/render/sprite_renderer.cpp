/*
 * Draws a picture as up to three quads laid over one another: a tinted silhouette for the outline,
 * the picture itself, then a silhouette for the flash. The draw method takes the texture from the
 * painter's cache and works out its half size in world units, screenCorners turns that into screen
 * pixels through the camera's view, and the painter draws the quad. Without a texture, a view or a
 * positive pixelsPerUnit nothing is drawn.
 */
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
                          field("upright", &SpriteRenderer::upright),
                          field("flash", &SpriteRenderer::flash),
                      });

namespace {
// The product of the x and y scales of the entity and its ancestors.
Vec2 scaleInWorld(const Entity& e) {
    Vec2 s{1, 1};
    // Signs multiply along with sizes: a scale of 2 under a parent of -1 gives -2.
    for (const Entity* at = &e; at; at = at->parent()) s = {s.x * at->localScale().x, s.y * at->localScale().y};
    return s;
}

// The corners must keep the order Painter::quad maps its texture coordinates to, starting at the
// bottom left; another order would turn or mirror the picture.
Quad screenCorners(const Entity& e, const View& view, float halfWidth, float halfHeight, bool upright) {
    const Vec2 local[4] = {{-halfWidth, -halfHeight}, {halfWidth, -halfHeight}, {halfWidth, halfHeight}, {-halfWidth, halfHeight}};
    Quad corners;
    if (upright) {
        Vec2 centre = e.position().xy();
        Vec2 scale = scaleInWorld(e);
        for (size_t i = 0; i < 4; ++i)
            corners[i] = view.worldToScreen(centre + Vec2{local[i].x * scale.x, local[i].y * scale.y});
    } else {
        for (size_t i = 0; i < 4; ++i) corners[i] = view.worldToScreen(e.transformPoint(local[i]).xy());
    }
    return corners;
}
}  // namespace

void SpriteRenderer::draw(Painter& painter) {
    const TextureInfo* texture = painter.textures().get(picture);
    if (!texture || !painter.view() || pixelsPerUnit <= 0) return;
    float halfWidth = static_cast<float>(texture->width) / pixelsPerUnit / 2;
    float halfHeight = static_cast<float>(texture->height) / pixelsPerUnit / 2;
    // Drawn first, so that the picture lies over it and the rim stays visible.
    if (look == SpriteLook::Outlined && texture->silhouette)
        painter.quad(screenCorners(entity(), *painter.view(), halfWidth + outlineWidth, halfHeight + outlineWidth, upright),
                     outlineColor, texture->silhouette);
    Quad corners = screenCorners(entity(), *painter.view(), halfWidth, halfHeight, upright);
    painter.quad(corners, color, texture->texture);
    // Follows the sprite's own alpha: a flash of 0.5 on a sprite faded to 0.5 is drawn at 0.25.
    if (flash.a > 0 && texture->silhouette)
        painter.quad(corners, {flash.r, flash.g, flash.b, flash.a * color.a}, texture->silhouette);
}

}  // namespace engine
