#include "engine/render/render_painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

SDL_Color toSdl(Color c) {
    // Clamped first, as a float outside the range of Uint8 cannot be converted reliably; adding
    // 0.5 rounds to nearest, so 0.5 becomes 128.
    auto channel = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

}  // namespace

// Converted a batch at a time on the stack: drawing every frame needs no heap.
void Painter::triangles(std::span<const ColoredPoint> points, SDL_Texture* texture) {
    // A multiple of 3, so that no triangle is split between two batches.
    constexpr size_t kBatch = 3 * 64;
    std::array<SDL_Vertex, kBatch> vertices;
    for (size_t start = 0; start < points.size(); start += kBatch) {
        std::span<const ColoredPoint> batch = points.subspan(start, std::min(kBatch, points.size() - start));
        for (size_t i = 0; i < batch.size(); ++i) {
            const ColoredPoint& p = batch[i];
            vertices[i] = {{p.position.x, p.position.y}, toSdl(p.color), {p.uv.x, p.uv.y}};
        }
        SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(batch.size()), nullptr, 0);
    }
}

// SDL's software renderer draws two triangles that make an upright rectangle
// as a plain copy of the texture, reading only the corners' texture
// coordinates at the top left and bottom right: that mirrors a picture turned
// a quarter (its width running up or down the screen) instead of turning it.
// Such a quad is moved off the exact rectangle by a 256th of a pixel, so that
// it takes the triangle path every other angle takes.
Quad Painter::awayFromQuarterTurnCopy(Quad c) {
    const Vec2 width = c[1] - c[0];
    if (std::abs(width.y) > std::abs(width.x)) c[0].x += 1.0f / 256;
    return c;
}

void Painter::quad(const Quad& corners, Color color, SDL_Texture* texture) {
    const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const Quad c = texture ? awayFromQuarterTurnCopy(corners) : corners;
    const std::array<ColoredPoint, 6> points{{{c[0], color, uv[0]}, {c[1], color, uv[1]}, {c[2], color, uv[2]},
                                              {c[0], color, uv[0]}, {c[2], color, uv[2]}, {c[3], color, uv[3]}}};
    triangles(points, texture);
}

void Painter::rect(const ScreenRect& r, Color color) {
    SDL_Color c = toSdl(color);
    // Without blending, the fill would ignore alpha and overwrite what lies beneath.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_FRect f{r.x, r.y, r.w, r.h};
    SDL_RenderFillRectF(renderer_, &f);
}

void Painter::picture(SDL_Texture* texture, const ScreenRect& r, Color color, float fraction) {
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    if (fraction <= 0) return;
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    SDL_Color c = toSdl(color);
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    // At least one source column is kept for tiny fractions. A texture 200 wide at 0.25 copies 50
    // columns into a quarter of r's width, so the picture is cut off, not squeezed.
    SDL_Rect src{0, 0, std::max(1, static_cast<int>(static_cast<float>(w) * fraction + 0.5f)), h};
    SDL_FRect dst{r.x, r.y, r.w * fraction, r.h};
    SDL_RenderCopyF(renderer_, texture, &src, &dst);
    // Modulation is stored in the texture and would otherwise tint later copies of it.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
}

}  // namespace engine
