#pragma once
// Declarations of the render module's classes, for headers that name them
// only by reference or pointer.
namespace engine {

class Camera;
class CircleRenderer;
class LineRenderer;
class Painter;
class RenderTarget;
class Renderer;
class Screen;
class SpriteRenderer;
class TextCache;
class TextureCache;
struct View;

}  // namespace engine
