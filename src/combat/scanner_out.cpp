/*
 * Gives the area the unit's full range at start, then raises OnObjExit for a leaving entity that
 * passes the enemy test.
 */
#include "combat/scanner_out.h"

#include "combat/sensing_radius.h"
#include "foundation/team_tool.h"
#include "engine/physics/collider.h"
#include "engine/core/entity.h"

namespace game {

void ScannerOut::onStart() { setSensingRadius(*this, 0); }

void ScannerOut::onTriggerLeave(engine::Collider& other) {
    engine::Entity& candidate = other.entity();
    if (TeamTool::isEnemy(entity(), candidate)) OnObjExit.raise(candidate.ref());
}

}  // namespace game
