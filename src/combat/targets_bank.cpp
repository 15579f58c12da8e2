#include "combat/targets_bank.h"

#include <algorithm>

#include "combat/damageable.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"

namespace game {

bool TargetsBank::isTargetInBank(engine::EntityRef target) const {
    return std::find(_targetsToAttackBank->begin(), _targetsToAttackBank->end(), target) != _targetsToAttackBank->end();
}

void TargetsBank::AddTargetToBank(engine::EntityRef target) {
    if (isTargetInBank(target)) return;
    _targetsToAttackBank->push_back(target);
    if (engine::Entity* entity = target.get()) removeOnDeath(*entity);
    OnAddTargetToBank.raise(target);
}

// Only a Health on the target itself counts (a unit's own sits on a child, so
// units leave through the outer sensing area instead). The subscription is
// made anew at every addition and never taken back; later calls find nothing
// to remove. It removes the target itself, not the entity the death names
// (the Health's parent); the links end with the bank.
void TargetsBank::removeOnDeath(engine::Entity& target) {
    Damageable* health = target.getComponent<Damageable>();
    if (!health) return;
    _deathLinks.push_back(
        health->OnDeath.subscribe([this, dying = target.ref()](engine::EntityRef) { RemoveTargetFromBank(dying); }));
}

void TargetsBank::RemoveTargetFromBank(engine::EntityRef target) {
    auto it = std::find(_targetsToAttackBank->begin(), _targetsToAttackBank->end(), target);
    if (it == _targetsToAttackBank->end()) return;
    _targetsToAttackBank->erase(it);
    if (!target.exists()) engine::logError("Bug, null target");
    OnRemoveTargetFromBank.raise(target);
}

}  // namespace game
