#include "combat/active_debuff_on_enter.h"

#include "engine/data/fields.h"
#include "engine/physics/collider.h"
#include "engine/core/entity.h"

namespace game {

const engine::FieldTable<ActiveDebuffOnEnter> ActiveDebuffOnEnter::fields{};

void ActiveDebuffOnEnter::onTriggerEnter(engine::Collider& other) {
    // A root collider has no unit above it to debuff.
    engine::Entity* unit = other.entity().parent();
    if (!unit) return;
    for (DeBuff* debuff : debuffsToActive) debuff->activeDebuff(unit->ref());
}

}  // namespace game
