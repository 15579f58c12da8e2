/*
 * Runs a callback at intervals and draws simple marks: circle outlines that go away after a time,
 * and round coloured markers. The shorter overloads fill in red or the default sizes and pass on
 * to the fullest one, which does the work. The two waiting functions are coroutines measured in
 * game time, and the marks are entities created in the world passed in.
 */
#include "foundation/test.h"

#include <cassert>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/entity.h"
#include "engine/render/line_renderer.h"
#include "engine/render/render_circle.h"
#include "engine/core/world.h"

namespace game {

using engine::Color;
using engine::Entity;
using engine::Vec3;

namespace {
constexpr float kDegToRad = 0.017453292f;
constexpr float kMarkRadius = 0.1f;
constexpr float kMarkLineWidth = 0.1f;
constexpr float kSphereSize = 0.5f;
// Raised a little over the point, as the field marks are.
constexpr float kMarkLift = 0.05f;
}  // namespace

// Taking `func` by value puts it in the coroutine's own frame; a lambda passed as a temporary
// would be gone by the first resume. Whatever the lambda captures must still outlive the routine.
engine::Routine Test::ActiveOnIntervals(std::function<void()> func, float interval) {
    for (;;) {
        co_await engine::WaitSeconds{interval};
        func();
    }
}

engine::Routine Test::MarkCircleAtPos(engine::World& world, Vec3 pos, float duration) {
    co_await MarkCircleAtPos(world, pos, duration, kMarkRadius, kMarkLineWidth, Color::red());
}

engine::Routine Test::MarkCircleAtPos(engine::World& world, Vec3 pos, float duration, float radius, float lineWidth,
                                      Color color) {
    Entity& circle = world.createEntity("Circle");
    circle.setPosition({pos.x, pos.y + kMarkLift, pos.z});
    DrawCircle(circle, radius, lineWidth, color);
    // The circle may be destroyed by other code during the wait, so a reference that can be tested
    // is held across it instead of using `circle` afterwards.
    engine::EntityRef mark = circle.ref();
    co_await engine::WaitSeconds{duration};
    if (Entity* done = mark.get()) {
        done->setActive(false);
        done->world().destroy(*done);
    }
}

engine::LineRenderer& Test::DrawCircle(Entity& container, float radius, float lineWidth) {
    auto& line = container.addComponent<engine::LineRenderer>();
    // The points below are centred on zero, so they must be read relative to the container; in
    // world space each circle would sit at the world's origin.
    line.useWorldSpace = false;
    line.setWidth(lineWidth, lineWidth);
    std::vector<Vec3> points;
    points.reserve(361);
    // Both 0 and 360 are included, so the last point falls on the first and closes the outline.
    for (int i = 0; i <= 360; ++i) {
        float a = static_cast<float>(i) * kDegToRad;
        // Sine feeds x and cosine feeds y: with radius 2, i = 0 gives (0, 2) and i = 90 gives
        // about (2, 0).
        points.emplace_back(std::sin(a) * radius, std::cos(a) * radius, 0.0f);
    }
    line.setPoints(std::move(points));
    return line;
}

engine::LineRenderer& Test::DrawCircle(Entity& container, float radius, float lineWidth, Color color) {
    engine::LineRenderer& line = DrawCircle(container, radius, lineWidth);
    line.setColors(color, color);
    return line;
}

Entity& Test::CreateASphre(engine::World& world, Vec3 pos) {
    return CreateASphre(world, pos, Color::red(), kSphereSize);
}
Entity& Test::CreateASphre(engine::World& world, Vec3 pos, Color color) {
    return CreateASphre(world, pos, color, kSphereSize);
}
Entity& Test::CreateASphre(engine::World& world, Vec3 pos, float size) {
    return CreateASphre(world, pos, Color::red(), size);
}

Entity& Test::CreateASphre(engine::World& world, Vec3 pos, Color color, float size) {
    Entity& sphere = world.createEntity("Sphere");
    sphere.addComponent<engine::CircleRenderer>();
    sphere.setPosition(pos);
    Vec3 scale = sphere.localScale();
    sphere.setLocalScale(scale * size);
    // Must follow addComponent, because SetTargetColor asserts that the entity has a renderer.
    SetTargetColor(sphere, color);
    return sphere;
}

void Test::SetTargetColor(Entity& target, Color color) {
    auto* renderer = target.getComponent<engine::Renderer>();
    assert(renderer && "SetTargetColor is meant for the sphere marks, which have a renderer");
    renderer->setColor(color);
}

void Test::DrawLine(Vec3, Vec3) {}
void Test::DrawLine(Vec3, Vec3, Color) {}

}  // namespace game
