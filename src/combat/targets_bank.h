#pragma once
// The enemies a unit currently has in sight, in the order they came in. The
// sensing areas feed it through the unit controller's wiring; target
// selection reads it through a live view.
#include <memory>
#include <vector>

#include "combat/targets_view.h"
#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/core/event.h"

namespace game {

class TargetsBank : public engine::Component {
public:
    // Raised after an entity was added / removed.
    engine::Event<engine::EntityRef> OnAddTargetToBank;
    engine::Event<engine::EntityRef> OnRemoveTargetFromBank;

    // Adding a listed entity and removing an unlisted one do nothing.
    void AddTargetToBank(engine::EntityRef target);
    void RemoveTargetFromBank(engine::EntityRef target);
    bool isThereATarget() const { return !_targetsToAttackBank->empty(); }
    bool isTargetInBank(engine::EntityRef target) const;
    TargetsView GetTargetsList() const { return TargetsView(_targetsToAttackBank); }

private:
    void removeOnDeath(engine::Entity& target);

    // Never cleared as a whole: it outlives the unit's death and respawn,
    // since a dead unit is deactivated, not destroyed.
    std::shared_ptr<TargetsView::List> _targetsToAttackBank = std::make_shared<TargetsView::List>();
    // The death callbacks on targets, which end with the bank.
    std::vector<engine::Connection> _deathLinks;
};

}  // namespace game
