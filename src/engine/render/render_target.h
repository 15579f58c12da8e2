#pragma once
// Where a frame is drawn: a window on the desktop, or an offscreen picture in
// memory drawn by the software renderer (headless runs and tests; no display
// and no video driver needed).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/screenshot.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class RenderTarget {
public:
    // Both throw std::runtime_error with the library's reason.
    static std::unique_ptr<RenderTarget> offscreen(int width, int height);
    static std::unique_ptr<RenderTarget> window(const std::string& title, int width, int height);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    bool isWindow() const { return window_ != nullptr; }
    uint32_t windowId() const;
    // Output size in pixels; a window's changes when it is resized.
    int width() const { return width_; }
    int height() const { return height_; }
    void refreshSize();
    // Output pixels per window point, where the mouse is reported: 1 on most
    // desktops, the device pixel ratio on a high-DPI page.
    float pixelsPerPoint() const { return pixelsPerPoint_; }
    // The refresh rate of the window's display, or 0 when unknown.
    int displayRefreshRate() const;
    // What has been drawn since the last present.
    Image readPixels() const;
    void present();
    // Sets a window's icon from a picture file; false (nothing changed) for
    // an offscreen target or a file SDL_image cannot read.
    bool setIcon(const std::string& file);

private:
    RenderTarget() = default;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    int width_ = 0, height_ = 0;
    float pixelsPerPoint_ = 1;
};

}  // namespace engine
