#pragma once
// Swings its entity back and forth along `direction` at `speed`: it moves
// one way for `intervalSize` seconds of game time, then the other way. The
// first leg lasts half an interval, so the swing is even about the start:
// with direction (1, 0, 0), speed 1 and interval 2 from x = 0 it goes to
// x = 1, then to x = -1, then to x = 1 again.
#include "engine/core/component.h"
#include "engine/data/field_values.h"
#include "engine/core/math.h"

namespace game {

class InervalMove : public engine::Component {
public:
    engine::Vec3 direction;     // world units per second at speed 1
    double intervalSize = 2;    // seconds of one leg
    float speed = 1;
    static const engine::FieldTable<InervalMove> fields;

    void onCreate() override;
    void onFrame() override;

private:
    int directionSign = 1;
    // The leg timer: game time spent in the current leg. Double, summed
    // frame by frame, so that a leg ends on the frame it should.
    double deltaTime = 0;
};

}  // namespace game
