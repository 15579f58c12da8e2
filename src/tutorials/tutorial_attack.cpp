/*
 * Arms a flag when the step becomes current and completes the step on the awaited entity's entry.
 */
#include "tutorials/tutorial_attack.h"

#include "engine/core/entity.h"
#include "engine/physics/collider.h"
#include "tutorials/tutorial_manager.h"
#include "engine/data/fields.h"

namespace game {

const engine::FieldTable<Tutorial_Attack> Tutorial_Attack::fields{
    Tutorial::commonFields(), {engine::field("HitTransform", &Tutorial_Attack::HitTransform)}};

void Tutorial_Attack::CheckIfHappening() { isCurrentTutorial_ = true; }

void Tutorial_Attack::onTrigger3DEnter(engine::Collider& other) {
    // The collider must sit on HitTransform itself; one on its child has a different entity and is
    // ignored.
    if (!isCurrentTutorial_ || other.entity().ref() != HitTransform) return;
    if (TutorialManager* manager = TutorialManager::Instance(world())) manager->CompletedTutorial();
    isCurrentTutorial_ = false;
}

}  // namespace game
