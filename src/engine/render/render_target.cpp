#include "engine/render/render_target.h"

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>

namespace engine {
namespace {
std::runtime_error sdlFailure(const std::string& what) { return std::runtime_error(what + ": " + SDL_GetError()); }
}  // namespace

std::unique_ptr<RenderTarget> RenderTarget::offscreen(int width, int height) {
    std::unique_ptr<RenderTarget> t(new RenderTarget());
    t->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!t->surface_) throw sdlFailure("cannot create the offscreen picture");
    // This renderer draws straight into the surface's memory, so the surface must outlive it.
    t->renderer_ = SDL_CreateSoftwareRenderer(t->surface_);
    if (!t->renderer_) throw sdlFailure("cannot create the software renderer");
    t->width_ = width;
    t->height_ = height;
    return t;
}

std::unique_ptr<RenderTarget> RenderTarget::window(const std::string& title, int width, int height) {
    // A tap must count once: no mouse events made from touches, nor touches from the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) throw sdlFailure("cannot start the video");
    // Without a display the library falls back to a driver whose window nobody
    // sees, and the game would run on unseen; that only counts when asked for.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("no display found");
    }
    std::unique_ptr<RenderTarget> t(new RenderTarget());
    // High DPI: a page's canvas gets the device's pixels, not its CSS pixels
    // stretched (a desktop window keeps its size in pixels on X11).
    t->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!t->window_) throw sdlFailure("cannot open the window");
    t->renderer_ = SDL_CreateRenderer(t->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!t->renderer_) t->renderer_ = SDL_CreateRenderer(t->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!t->renderer_) throw sdlFailure("cannot create a renderer for the window");
    t->refreshSize();
    return t;
}

RenderTarget::~RenderTarget() {
    // The renderer goes first because it still refers to the surface or window freed below.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

uint32_t RenderTarget::windowId() const { return window_ ? SDL_GetWindowID(window_) : 0; }

void RenderTarget::refreshSize() {
    if (!window_) return;
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    int pointsWide = 0, pointsHigh = 0;
    SDL_GetWindowSize(window_, &pointsWide, &pointsHigh);
    pixelsPerPoint_ = pointsWide > 0 ? static_cast<float>(width_) / static_cast<float>(pointsWide) : 1.0f;
}

int RenderTarget::displayRefreshRate() const {
    SDL_DisplayMode mode;
    // An offscreen target has no display, so it reports 0 like a failed query.
    if (!window_ || SDL_GetWindowDisplayMode(window_, &mode) != 0) return 0;
    return mode.refresh_rate;
}

Image RenderTarget::readPixels() const {
    Image image;
    image.width = width_;
    image.height = height_;
    // A null rectangle below reads the whole target, so the cached size must be current. Rows are
    // packed at 4 bytes a pixel: 540 by 960 needs 518400 pixels and a pitch of 2160 bytes.
    image.pixels.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), width_ * 4) != 0)
        throw sdlFailure("cannot read the picture back");
    return image;
}

// The back buffer's content is undefined after this, so readPixels has to come before it.
void RenderTarget::present() { SDL_RenderPresent(renderer_); }

bool RenderTarget::setIcon(const std::string& file) {
    if (!window_) return false;
    SDL_Surface* icon = IMG_Load(file.c_str());
    if (!icon) return false;
    SDL_SetWindowIcon(window_, icon);  // SDL keeps its own copy
    SDL_FreeSurface(icon);
    return true;
}

}  // namespace engine
