/*
 * Looks up both behaviours once at the start and lets the event each raises when it runs out of
 * targets enable the other.
 */
#include "ai/ai_logic.h"

#include "ai/ai1.h"
#include "ai/ai2.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"

namespace game {

void AILogic::onStart() {
    _AI1 = entity().getComponent<AI1>();
    _AI2 = entity().getComponent<AI2>();
    if (!_AI1 || !_AI2) {
        engine::logError("AILogic on " + entity().name() + ": needs both AI1 and AI2 on its entity; it switches nothing");
        return;
    }
    // Subscribed only with both behaviours found, because the handlers use the two pointers
    // unchecked.
    _AI1->OnNoTarget.subscribe(this, &AILogic::onNoTarget);
    _AI2->OnNoHill.subscribe(this, &AILogic::onNoHill);
}

void AILogic::onNoTarget() {
    _AI1->setEnabled(false);
    _AI2->setEnabled(true);
}

void AILogic::onNoHill() {
    _AI1->setEnabled(true);
    _AI2->setEnabled(false);
}

}  // namespace game
