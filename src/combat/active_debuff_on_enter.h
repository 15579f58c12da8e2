#pragma once
// An area that puts its debuffs on whatever enters it: each entering collider
// hands every debuff the collider's parent entity, in registration order.
// There is no team or repeat filter, so the area's layers decide what can
// enter (the units' hit areas, whose parent is the unit).
#include <vector>

#include "combat/debuff.h"
#include "engine/core/component.h"
#include "engine/physics/physics_listener.h"
#include "engine/data/field_values.h"

namespace game {

class ActiveDebuffOnEnter : public engine::Component, public engine::PhysicsListener, public debuffActivator {
public:
    void addDebuff(DeBuff& debuff) override { debuffsToActive.push_back(&debuff); }
    void onTriggerEnter(engine::Collider& other) override;

    static const engine::FieldTable<ActiveDebuffOnEnter> fields;

private:
    // Filled at run time by the debuffs of this entity, which live as long as it.
    std::vector<DeBuff*> debuffsToActive;
};

}  // namespace game
