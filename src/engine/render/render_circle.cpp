/*
 * Draws a filled disc as a fan of 48 triangles around the entity's projected position, all in one
 * colour, and nothing when the painter has no view.
 */
#include "engine/render/render_circle.h"

#include <array>
#include <cmath>

#include "engine/core/entity.h"
#include "engine/data/fields.h"
#include "engine/render/render_painter.h"

namespace engine {

const FieldTable<CircleRenderer> CircleRenderer::fields(Renderer::commonFields(), {field("radius", &CircleRenderer::radius)});

void CircleRenderer::draw(Painter& painter) {
    if (!painter.view()) return;
    constexpr int kSegments = 48;
    const View& view = *painter.view();
    Vec2 center = view.worldToScreen(entity().position().xy());
    // A point on the local x axis carries the entity's scale into the pixel radius. Only its
    // distance from the centre is used, so rotation does not change the size.
    Vec2 edge = view.worldToScreen(entity().transformPoint(Vec3{radius, 0, 0}).xy());
    float r = (edge - center).magnitude();
    std::array<ColoredPoint, 3 * kSegments> triangles;
    for (int i = 0; i < kSegments; ++i) {
        float a0 = 6.2831853f * static_cast<float>(i) / kSegments, a1 = 6.2831853f * static_cast<float>(i + 1) / kSegments;
        triangles[3 * i] = {center, color, {}};
        triangles[3 * i + 1] = {center + Vec2{std::cos(a0), std::sin(a0)} * r, color, {}};
        triangles[3 * i + 2] = {center + Vec2{std::cos(a1), std::sin(a1)} * r, color, {}};
    }
    painter.triangles(triangles);
}

}  // namespace engine
