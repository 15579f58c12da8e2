#pragma once
// Keeps a sprite that turns with the unit's rotator from being drawn upside
// down: it sits two levels below the rotator, shows its authored scale while
// the rotator faces the left half of the circle (0 up to 180 degrees, turned
// counter-clockwise from up) and is mirrored along its own y axis while the
// rotator faces the right half. The scale is written only when the half
// changes, so anything else that scales the sprite in between keeps its say.
#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/core/math.h"

namespace game {

class RelativeRotate : public engine::Component {
public:
    void onStart() override;
    void onFrame() override;

private:
    engine::EntityRef _rotator;  // the parent of its parent
    engine::Vec3 _scale;         // its own local scale at start
    // Starts true, so the first frame in the left half writes the authored
    // scale and one that starts in the right half keeps it until it has
    // been to the left half and back.
    bool isPrevRight = true;
};

}  // namespace game
