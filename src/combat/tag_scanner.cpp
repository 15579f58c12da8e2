/*
 * Compares the tag of each entity that enters or leaves with the one fixed at construction, and
 * raises the matching event.
 */
#include "combat/tag_scanner.h"

#include "engine/physics/collider.h"
#include "engine/core/entity.h"

namespace game {

void TagScanner::onTriggerEnter(engine::Collider& other) {
    if (other.entity().compareTag(tag_)) OnObjEnter.raise(other.entity().ref());
}

void TagScanner::onTriggerLeave(engine::Collider& other) {
    if (other.entity().compareTag(tag_)) OnObjExit.raise(other.entity().ref());
}

}  // namespace game
