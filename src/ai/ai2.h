#pragma once
// Enemy behaviour: walk to the nearest sugar pickup, paying for the order
// from the unit's team pool like the player does. A pickup stays the aim
// until it is gone, so a refused order is not repeated for it. While no
// pickup exists it raises OnNoHill every 0.5 s (AILogic then switches to
// attacking heroes).
//
// As with AI1, disabling the component does not stop a running routine, and
// each enable after the first start hook starts a further one.
#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"

namespace game {

class ControlPointsManager;
class HeroUnit;

class AI2 : public engine::Component {
public:
    // Raised at every step of the routine in which no pickup exists.
    engine::Event<> OnNoHill;

    void onCreate() override;
    void onStart() override;
    void onEnable() override;

    engine::EntityRef currentTarget() const { return targetHill; }

private:
    engine::EntityRef getClosestHill() const;
    engine::Routine hillsConquerManager();

    HeroUnit* _hero = nullptr;  // on this entity: lives and dies with it
    bool _firstSpawn = true;    // the start hook starts the first routine, not the enable hook
    engine::EntityRef targetHill;  // the pickup aimed at
    engine::Ref<ControlPointsManager> _controlPointsManager;
};

}  // namespace game
