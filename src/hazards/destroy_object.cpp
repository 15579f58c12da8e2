/*
 * Answers a trigger entry by logging it and destroying the other collider's entity; its own entity
 * stays.
 */
#include "hazards/destroy_object.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"

namespace game {

void DestroyObject::onTriggerEnter(engine::Collider& other) {
    engine::logMessage("object enter");
    world().destroy(other.entity());
}

}  // namespace game
