#pragma once
// The spacing circle of a unit, on a child entity of the unit with a circle
// collider: on at `IdleColiderSize` while the unit stands, off while it
// walks, except for a pulse at `movementColiderSize` whenever more than
// `overlapOnMovmentAvioderFuncCallRate` seconds of game clock have passed
// since the last one. A pulse lasts until the next frame hook, so the physics
// steps between two frames see it. Which colliders the circle meets is the
// layer matrix's business.
#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/data/field_values.h"

namespace engine {
class CircleCollider2D;
}

namespace game {

class Movment2D;

class OverlapAvoider : public engine::Component {
public:
    void onStart() override;
    void onFrame() override;

    static const engine::FieldTable<OverlapAvoider> fields;

private:
    void overlapOnMovementAvoider(engine::CircleCollider2D& collider, bool moving);

    engine::Ref<engine::CircleCollider2D> overlapAvoiderCollider;  // on its own entity
    engine::Ref<Movment2D> parentMovementComp;                     // the unit's (own entity or a parent)
    float movementColiderSize = 0.05f;  // radius while walking [world units]
    float IdleColiderSize = 0.5f;       // radius while standing [world units]
    // Game clock at the last pulse; double, as the clock is, so that "more
    // than 2 s" lands on the same frame every run.
    double timeSincelastOverlapOnMovmentAvoiderFunc = 0;
    double overlapOnMovmentAvioderFuncCallRate = 2;  // seconds between pulses while walking
};

}  // namespace game
