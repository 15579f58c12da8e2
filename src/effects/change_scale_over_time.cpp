/*
 * Adds an equal step to all three scale axes each frame; at a rate of 2, a frame of 0.5 s adds 1
 * to each.
 */
#include "effects/change_scale_over_time.h"

#include "engine/core/entity.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"

namespace game {

const engine::FieldTable<ChangeScaleOverTime> ChangeScaleOverTime::fields{
    engine::field("changeRate", &ChangeScaleOverTime::changeRate)};

void ChangeScaleOverTime::onFrame() {
    float step = changeRate * world().clock().frameTime();
    entity().setLocalScale(entity().localScale() + engine::Vec3(step, step, step));
}

}  // namespace game
