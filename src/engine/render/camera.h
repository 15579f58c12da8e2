#pragma once
// The main camera: orthographic, looking at the x-y plane from its entity's
// position. `orthographicSize` is half the visible height in world units; the
// visible width follows from the field's portrait aspect (540:960), which the
// window keeps by letterboxing.
//
// Screen positions are pixels of the window, origin at the top left, y down.
//   engine::Camera::main()->screenToWorld(input.pointerPosition())
#include "engine/core/component.h"
#include "engine/data/field_values.h"
#include "engine/core/math.h"

namespace engine {

constexpr float kFieldAspect = 540.0f / 960.0f;  // width over height

struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// The largest rect of `aspect` (width over height) centred in the screen;
// the rest of the screen is the letterbox bars.
ScreenRect letterbox(float screenWidth, float screenHeight, float aspect = kFieldAspect);

// The mapping between world and screen for one camera and viewport.
struct View {
    ScreenRect viewport;
    Vec2 center;
    float halfHeight = 5;
    float pixelsPerUnit() const { return viewport.h / (2 * halfHeight); }
    Vec2 worldToScreen(Vec2 world) const;
    Vec3 screenToWorld(Vec2 screen) const;  // z = 0
};

class Camera : public Component {
public:
    float orthographicSize = 5;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    static const FieldTable<Camera> fields;

    // The first active, enabled camera of `world`, or null. Without a world:
    // of the current one, for code that has no component to ask.
    static Camera* main(World& world);
    static Camera* main();
    // With the viewport of this world's screen (the default screen without one).
    View view() const;
    Vec3 screenToWorld(Vec2 screen) const { return view().screenToWorld(screen); }
    Vec2 worldToScreen(Vec3 world) const { return view().worldToScreen(world.xy()); }
};

}  // namespace engine
