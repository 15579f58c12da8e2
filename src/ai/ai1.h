#pragma once
// Enemy behaviour: order an attack on the weakest hero on the field, and keep
// it until that hero dies. The orders are paid from the unit's team pool like
// the player's; a refused one is not repeated. When only dead heroes are
// left it raises OnNoTarget (AILogic then switches to the pickups).
//
// The attack routine is not stopped by disabling the component: it runs on
// until the unit's entity is deactivated, and enabling the component again
// starts a further one. Several routines of one unit each pay for their own
// orders; that is how the enemies are balanced.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"

namespace game {

class ControlPointsManager;
class HeroUnit;

class AI1 : public engine::Component {
public:
    // Raised 5 s after a choice that found only dead or removed heroes.
    engine::Event<> OnNoTarget;

    void onCreate() override;
    void onStart() override;
    void onEnable() override;
    void onDisable() override;

    // Adds a hero to choose from (a spawner hands over what it just spawned).
    void addTraget(engine::EntityRef target);
    const std::vector<engine::EntityRef>& targets() const { return targetsList; }

private:
    void getTargets();
    engine::EntityRef getWeakest() const;
    engine::Routine attackTargets();

    HeroUnit* _hero = nullptr;  // on this entity: lives and dies with it
    // Set by the routine once past its first wait and cleared by the disable
    // hook; the enable hook starts a routine only while it is clear, so the
    // enable hook before the first start hook starts none.
    bool isRunning = true;
    std::vector<engine::EntityRef> targetsList;  // survives deaths
    engine::Ref<ControlPointsManager> _controlPointsManager;
};

}  // namespace game
