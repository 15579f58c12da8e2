/*
 * Filters trigger contacts by team and raises the collider's own entity, not its parent, to the
 * listeners of OnObjEnter and OnObjExit.
 */
#include "combat/scanner.h"

#include "foundation/team_tool.h"
#include "engine/physics/collider.h"
#include "engine/core/entity.h"

namespace game {

void Scanner::onTriggerEnter(engine::Collider& other) {
    const engine::Entity* observer = entity().parent();
    engine::Entity& candidate = other.entity();
    // Without a parent there is no team to compare, so nothing is raised.
    if (observer && TeamTool::isEnemy(*observer, candidate)) OnObjEnter.raise(candidate.ref());
}

void Scanner::onTriggerLeave(engine::Collider& other) {
    engine::Entity& candidate = other.entity();
    if (TeamTool::isEnemy(entity(), candidate)) OnObjExit.raise(candidate.ref());
}

}  // namespace game
