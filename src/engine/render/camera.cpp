/*
 * Finds the first enabled camera and maps points between world units, y up, and screen pixels, y
 * down, within a field centred in the screen.
 */
#include "engine/render/camera.h"

#include "engine/core/entity.h"
#include "engine/data/fields.h"
#include "engine/core/world.h"
#include "engine/render/screen.h"

namespace engine {

const FieldTable<Camera> Camera::fields{
    field("orthographicSize", &Camera::orthographicSize),
    field("backgroundColor", &Camera::backgroundColor),
};

ScreenRect letterbox(float screenWidth, float screenHeight, float aspect) {
    if (screenWidth <= 0 || screenHeight <= 0) return {};
    // A screen wider than the aspect gets bars at the sides: 1920 by 1080 at 0.5625 gives a field
    // 607.5 wide, starting at x 656.25.
    if (screenWidth / screenHeight > aspect) {
        float w = screenHeight * aspect;
        return {(screenWidth - w) / 2, 0, w, screenHeight};
    }
    float h = screenWidth / aspect;
    return {0, (screenHeight - h) / 2, screenWidth, h};
}

Vec2 View::worldToScreen(Vec2 world) const {
    float ppu = pixelsPerUnit();
    return {viewport.x + viewport.w / 2 + (world.x - center.x) * ppu,
            viewport.y + viewport.h / 2 - (world.y - center.y) * ppu};
}

Vec3 View::screenToWorld(Vec2 screen) const {
    float ppu = pixelsPerUnit();
    // Undoes worldToScreen step by step; z is 0, as a screen point carries no depth.
    return {center.x + (screen.x - viewport.x - viewport.w / 2) / ppu,
            center.y - (screen.y - viewport.y - viewport.h / 2) / ppu, 0};
}

Camera* Camera::main() {
    World* w = World::current();
    return w ? main(*w) : nullptr;
}

Camera* Camera::main(World& world) {
    for (Camera* c : world.findComponents<Camera>())
        if (c->enabled()) return c;
    return nullptr;
}

View Camera::view() const {
    return {Screen::of(world()).viewport(), entity().position().xy(), orthographicSize};
}

}  // namespace engine
