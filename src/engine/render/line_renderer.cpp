/*
 * Draws a polyline as separate quads, one per segment, in screen pixels. The points are first
 * projected through the painter's view while their running distance is recorded; that distance
 * then sets width and colour at both ends of each segment. Neighbouring quads share a centre point
 * but are not joined at corners.
 */
#include "engine/render/line_renderer.h"

#include <vector>

#include "engine/core/entity.h"
#include "engine/render/gradient.h"
#include "engine/render/render_painter.h"

namespace engine {

const FieldTable<LineRenderer> LineRenderer::fields(Renderer::commonFields(),
                                                    {
                                                        field("points", &LineRenderer::points),
                                                        field("useWorldSpace", &LineRenderer::useWorldSpace),
                                                        field("startWidth", &LineRenderer::startWidth),
                                                        field("endWidth", &LineRenderer::endWidth),
                                                        field("startColor", &LineRenderer::startColor),
                                                        field("endColor", &LineRenderer::endColor),
                                                    });

void LineRenderer::draw(Painter& painter) {
    if (points.size() < 2 || !painter.view()) return;
    const View& view = *painter.view();
    std::vector<Vec2> screen;
    std::vector<float> along{0};  // distance from the start, in pixels
    for (const Vec3& p : points) {
        screen.push_back(view.worldToScreen((useWorldSpace ? p : entity().transformPoint(p)).xy()));
        if (screen.size() > 1) along.push_back(along.back() + (screen.back() - screen[screen.size() - 2]).magnitude());
    }
    // When all points fall on one pixel position the length is 0; 1 stands in to keep the
    // divisions below defined.
    float length = along.back() > 0 ? along.back() : 1;
    float ppu = view.pixelsPerUnit();
    std::vector<ColoredPoint> triangles;
    for (size_t i = 0; i + 1 < screen.size(); ++i) {
        Vec2 dir = (screen[i + 1] - screen[i]).normalized();
        // Without a direction there is no normal to widen along. Skipping here leaves screen and
        // along index for index in step.
        if (dir == Vec2{}) continue;
        Vec2 normal{-dir.y, dir.x};
        float t0 = along[i] / length, t1 = along[i + 1] / length;
        // Half the width goes to each side of the centre line. With widths 0.1 to 0.3, t0 = 0.5
        // and 96 pixels per unit, the width is 0.2 units and the offset 0.2 * 96 / 2 = 9.6 pixels.
        Vec2 n0 = normal * ((startWidth + (endWidth - startWidth) * t0) * ppu / 2);
        Vec2 n1 = normal * ((startWidth + (endWidth - startWidth) * t1) * ppu / 2);
        Color c0 = lerp(startColor, endColor, t0) * color, c1 = lerp(startColor, endColor, t1) * color;
        ColoredPoint a{screen[i] + n0, c0, {}}, b{screen[i] - n0, c0, {}};
        ColoredPoint c{screen[i + 1] - n1, c1, {}}, d{screen[i + 1] + n1, c1, {}};
        triangles.insert(triangles.end(), {a, b, c, a, c, d});
    }
    painter.triangles(triangles);
}

}  // namespace engine
