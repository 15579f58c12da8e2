/*
 * Sizes the area at start, then raises OnObjEnter for an entering collider's entity that is an
 * enemy of the parent; with no parent nothing is reported.
 */
#include "combat/scanner_in.h"

#include "combat/sensing_radius.h"
#include "foundation/team_tool.h"
#include "engine/physics/collider.h"
#include "engine/core/entity.h"

namespace game {

void ScannerIn::onStart() { setSensingRadius(*this, kInnerMargin); }

void ScannerIn::onTriggerEnter(engine::Collider& other) {
    const engine::Entity* unit = entity().parent();
    engine::Entity& candidate = other.entity();
    if (unit && TeamTool::isEnemy(*unit, candidate)) OnObjEnter.raise(candidate.ref());
}

}  // namespace game
