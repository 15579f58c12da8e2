#pragma once
// What brings a fallen unit back: the battle's manager, which sits above the
// units and so is known to them by this alone. A respawnable unit finds it on
// the entity "BattleManager" and hands it its deaths.
#include "engine/core/component.h"
#include "engine/core/entity_ref.h"

namespace game {

class UnitRespawner : public engine::Component {
public:
    // Death listener of every respawnable unit, after the unit's own.
    virtual void DieAndRespawn(engine::EntityRef unit) = 0;
};

}  // namespace game
