#pragma once
// What the world renderers (sprites, lines, circle marks, world texts) have in
// common: a colour (the material's colour: a tint on the sprite, a factor on
// a line's colours), a visible flag and an order value. World drawing sorts
// by z (farther, larger z first) and then by `order` (higher on top).
#include "engine/core/component.h"
#include "engine/data/field_values.h"
#include "engine/core/math.h"

namespace engine {

class Painter;

class Renderer : public Component {
public:
    Color color;
    bool visible = true;
    int order = 0;
    // The shared fields, for the tables of the renderer types. A function, not
    // a static table: tables in other files may be built before a static one.
    static FieldTable<Renderer> commonFields();

    void setColor(Color c) { color = c; }
    void setVisible(bool v) { visible = v; }
    // Draws in screen pixels through the painter's view of the world.
    virtual void draw(Painter& painter) = 0;
};

}  // namespace engine
