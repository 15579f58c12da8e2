#pragma once
// Whether the battle's pointer query, at a world point, finds a collider of
// the unit's body: a press there is a press on the unit. (Apart from the
// touch test because the physics system's header and the input header both
// declare an engine::Touch.)
#include "engine/core/entity.h"
#include "engine/core/math.h"

namespace testing_support {

bool pointerQueryFinds(engine::World& world, engine::Vec2 point, const engine::Entity& unit);

}  // namespace testing_support
