#pragma once
// A filled circle on the field, the "sphere" mark of debugging aids: radius
// 0.5 at scale 1 (a unit-wide disc, as a unit sphere seen from above),
// scaled by the entity's x scale, in the renderer's colour.
#include "engine/render/renderer.h"

namespace engine {

class CircleRenderer : public Renderer {
public:
    float radius = 0.5f;
    static const FieldTable<CircleRenderer> fields;
    void draw(Painter& painter) override;
};

}  // namespace engine
