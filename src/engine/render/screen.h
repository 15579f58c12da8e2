#pragma once
// The screen a World is drawn on, as its cameras see it. The presentation
// system, above render, is every World's screen: the render target's size, or
// the default portrait size without one.
#include "engine/core/engine_system.h"
#include "engine/core/math.h"
#include "engine/render/camera.h"

namespace engine {

class Screen : public EngineSystem {
public:
    // Throws std::logic_error when the world has no screen.
    static const Screen& of(World& world);

    // The screen in pixels.
    virtual Vec2 screenSize() const = 0;
    // The letterboxed field within the screen.
    ScreenRect viewport() const;
};

}  // namespace engine
