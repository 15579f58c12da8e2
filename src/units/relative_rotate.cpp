/*
 * Finds the rotator two levels up at start, then compares its angle each frame with the half last
 * seen and rewrites the sprite's scale on a change.
 */
#include "units/relative_rotate.h"

#include <fmt/format.h>

#include "engine/core/entity.h"
#include "engine/core/log.h"

namespace game {

void RelativeRotate::onStart() {
    engine::Entity* parent = entity().parent();
    engine::Entity* rotator = parent ? parent->parent() : nullptr;
    if (!rotator)
        engine::logError(fmt::format("RelativeRotate on '{}' is not two levels below a rotator; it never mirrors",
                                     entity().name()));
    _rotator = rotator ? rotator->ref() : engine::EntityRef{};
    // Both later writes derive from this copy, so repeated mirroring never accumulates.
    _scale = entity().localScale();
    isPrevRight = true;
}

void RelativeRotate::onFrame() {
    const engine::Entity* rotator = _rotator.get();
    if (!rotator) return;
    // Wrapping makes -90 count as 270, the right half; unwrapped it would pass the test for below
    // 180.
    float d = engine::wrapDegrees360(rotator->rotation());
    if (d < 180 && isPrevRight) {
        entity().setLocalScale(_scale);
        isPrevRight = false;
    } else if (d >= 180 && !isPrevRight) {
        entity().setLocalScale({_scale.x, -_scale.y, _scale.z});
        isPrevRight = true;
    }
}

}  // namespace game
