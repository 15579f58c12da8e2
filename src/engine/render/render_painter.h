#pragma once
// Drawing in screen pixels for the renderer components: coloured and
// textured quads and triangles, rectangles and pictures, plus the caches and
// the camera's view of the frame being drawn.
#include <array>
#include <span>

#include "engine/render/camera.h"
#include "engine/core/math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class TextureCache;
class TextCache;

using Quad = std::array<Vec2, 4>;  // corners in order around the quad

struct ColoredPoint {
    Vec2 position;
    Color color;
    Vec2 uv;
};

class Painter {
public:
    Painter(SDL_Renderer* renderer, TextureCache& textures, TextCache& texts, const View* view)
        : renderer_(renderer), textures_(textures), texts_(texts), view_(view) {}

    TextureCache& textures() { return textures_; }
    TextCache& texts() { return texts_; }
    // The main camera's view; null when the scene has no camera (world
    // drawing is skipped then).
    const View* view() const { return view_; }

    // A quad with the whole texture (or none) mapped on, corners matching
    // the texture's bottom left, bottom right, top right, top left.
    void quad(const Quad& corners, Color color, SDL_Texture* texture = nullptr);
    // Triangles, three points each.
    void triangles(std::span<const ColoredPoint> points, SDL_Texture* texture = nullptr);
    void rect(const ScreenRect& r, Color color);
    // The left `fraction` of a texture in the left part of `r` of that fraction.
    void picture(SDL_Texture* texture, const ScreenRect& r, Color color, float fraction = 1);

private:
    static Quad awayFromQuarterTurnCopy(Quad corners);

    SDL_Renderer* renderer_;
    TextureCache& textures_;
    TextCache& texts_;
    const View* view_;
};

}  // namespace engine
