#pragma once
// What both enemy behaviours share about the orders they pay for: the pool
// they pay from and how long a refused order leaves them waiting.
#include <string_view>

#include "engine/core/entity_ref.h"

namespace engine {
class World;
}

namespace game {

class ControlPointsManager;
class HeroUnit;

// The pool on the entity "ControlPointsManager"; none, with an error line
// naming `who`, in a scene without one (the behaviour then gives no orders).
engine::Ref<ControlPointsManager> findControlPointsManager(const engine::World& world, std::string_view who);

// Seconds of game time until the unit's team can pay for one order of the
// unit again: the missing points, refilled at one per second. Zero or less
// when it can already pay.
double secondsUntilPaid(const HeroUnit& hero, const ControlPointsManager& pool);

}  // namespace game
