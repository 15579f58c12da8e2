#pragma once
// The touch test of the hazards that watch one entity: touching while the
// squared distance between the two positions (x, y and z) is below
// `squaredDistance`.
#include "engine/core/entity.h"
#include "engine/core/entity_ref.h"

namespace game {

// The watched entity while it touches `self`, else none.
inline engine::Entity* touchingWatched(const engine::Entity& self, engine::EntityRef watched, float squaredDistance) {
    engine::Entity* other = watched.get();
    return other && (self.position() - other->position()).sqrMagnitude() < squaredDistance ? other : nullptr;
}

}  // namespace game
