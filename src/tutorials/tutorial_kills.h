#pragma once
// A step that completes when every health in TargetsToKill has died. It
// counts deaths from the scene's start, current or not; the last one moves
// the sequence on by one, whichever step is current then, and loads
// "Tutorial3.1" 3 s later.
#include <vector>

#include "engine/core/entity_ref.h"
#include "tutorials/tutorial.h"

namespace game {

class Health;

class Tutorial_Kills : public Tutorial {
public:
    void onStart() override;

    // Death listener of each target.
    void removeTarget(engine::EntityRef target);

    const std::vector<engine::Ref<Health>>& targetsLeft() const { return TargetsToKill; }

    static const engine::FieldTable<Tutorial_Kills> fields;

private:
    std::vector<engine::Ref<Health>> TargetsToKill;
};

}  // namespace game
