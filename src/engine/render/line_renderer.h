#pragma once
// A line through points, in world coordinates or in the entity's local
// coordinates, its width and colour running from the start values to the end
// values along its length (widths in world units). The renderer's colour
// multiplies both colours.
#include <vector>

#include "engine/render/renderer.h"

namespace engine {

class LineRenderer : public Renderer {
public:
    std::vector<Vec3> points;
    bool useWorldSpace = true;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor;
    Color endColor;
    static const FieldTable<LineRenderer> fields;

    void setPoints(std::vector<Vec3> p) { points = std::move(p); }
    void setWidth(float start, float end) { startWidth = start, endWidth = end; }
    void setColors(Color start, Color end) { startColor = start, endColor = end; }
    void draw(Painter& painter) override;
};

}  // namespace engine
