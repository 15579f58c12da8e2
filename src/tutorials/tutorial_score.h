#pragma once
// A step that completes at the first change of the shared sugar score (the
// scene's SugarManager) while it is current: a hero taking a sweet, or an
// enemy taking one. Changes before the step is current or after it has
// completed count for nothing, so a scene keeps its sweets hidden until
// their step (`m_ShownObject`). While current it shows its bubble, hidden
// again on completion. It can send a unit of its own (`m_Walker`, an enemy
// that shows how enemies take sugar) to `m_WalkTo` when it becomes current,
// paid from the unit team's command points as an AI order.
#include "engine/core/entity_ref.h"
#include "engine/core/routine.h"
#include "tutorials/tutorial.h"

namespace game {

class SugarManager;

class Tutorial_Score : public Tutorial {
public:
    void onStart() override;
    void CheckIfHappening() override;

    // The score event's listener.
    void onScoreChange(float newScore);

    static const engine::FieldTable<Tutorial_Score> fields;

private:
    engine::Routine sendTheWalker();

    bool m_IsCurrentTutorial = false;
    engine::EntityRef m_ShownObject;  // shown when the step becomes current and left on the field
    engine::EntityRef m_Walker;       // optional: a unit sent to m_WalkTo
    engine::EntityRef m_WalkTo;
    engine::Ref<SugarManager> sugar_;
    float scoreWhenCurrent_ = 0;
};

}  // namespace game
