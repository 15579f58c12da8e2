/*
 * Looks up the screen among a world's systems and fits the letterboxed field into that screen's
 * current size.
 */
#include "engine/render/screen.h"

#include <stdexcept>

#include "engine/core/world.h"

namespace engine {

const Screen& Screen::of(World& world) {
    const Screen* screen = world.system<Screen>();
    if (!screen) throw std::logic_error("the world has no screen");
    return *screen;
}

ScreenRect Screen::viewport() const {
    Vec2 size = screenSize();
    return letterbox(size.x, size.y);
}

}  // namespace engine
