#include "hazards/inerval_move.h"

#include "engine/data/fields.h"
#include "engine/core/entity.h"
#include "engine/core/world.h"

namespace game {

namespace {
// Frame times summed over a leg may fall a hair short of it; without this
// slack such a leg would end one frame late and the swing would drift.
constexpr double kLegSlack = 1e-6;
}  // namespace

const engine::FieldTable<InervalMove> InervalMove::fields{engine::field("direction", &InervalMove::direction),
                                                          engine::period("intervalSize", &InervalMove::intervalSize),
                                                          engine::field("speed", &InervalMove::speed)};

void InervalMove::onCreate() {
    directionSign = 1;
    deltaTime = intervalSize * 0.5;
}

void InervalMove::onFrame() {
    float dt = world().clock().frameTime();
    entity().setPosition(entity().position() + direction * (speed * static_cast<float>(directionSign) * dt));
    deltaTime += dt;
    if (deltaTime + kLegSlack >= intervalSize) {
        directionSign = -directionSign;
        deltaTime = 0;
    }
}

}  // namespace game
