/*
 * Keeps the list of living targets and shortens it from their death events; the list running empty
 * is what completes the step.
 */
#include "tutorials/tutorial_kills.h"

#include <algorithm>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "tutorials/tutorial_manager.h"
#include "units/health.h"
#include "engine/data/fields.h"

namespace game {

const engine::FieldTable<Tutorial_Kills> Tutorial_Kills::fields{
    Tutorial::commonFields(), {engine::field("TargetsToKill", &Tutorial_Kills::TargetsToKill)}};

void Tutorial_Kills::onStart() {
    for (const engine::Ref<Health>& target : TargetsToKill)
        if (Health* health = target.get()) health->OnDeath.subscribe(this, &Tutorial_Kills::removeTarget);
}

void Tutorial_Kills::removeTarget(engine::EntityRef target) {
    engine::logMessage("working");
    Health* health = engine::componentOf<Health>(target, engine::Search::InChildren);
    if (!health) return;
    health->OnDeath.unsubscribe(this, &Tutorial_Kills::removeTarget);
    // Removes each entry for this health, so one listed twice goes with a single death.
    std::erase_if(TargetsToKill, [&](const engine::Ref<Health>& entry) { return entry.get() == health; });
    if (!TargetsToKill.empty()) return;
    // Only starts the timed routine; the manager moves on below, well before the scene changes.
    loadSceneSoon("Tutorial3.1");
    if (TutorialManager* manager = TutorialManager::Instance(world())) manager->CompletedTutorial();
}

}  // namespace game
