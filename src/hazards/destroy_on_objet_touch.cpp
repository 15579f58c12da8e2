/*
 * Asks touchingWatched each frame for the watched entity and, once it gets one, destroys that
 * entity and then its own.
 */
#include "hazards/destroy_on_objet_touch.h"

#include "engine/data/fields.h"
#include "engine/core/world.h"
#include "hazards/touching.h"

namespace game {

// distanceToDestory is set against a squared distance, so 4 means 2 units.
const engine::FieldTable<DestroyOnObjetTouch> DestroyOnObjetTouch::fields{
    engine::field("objectThatTouchWouldDestory", &DestroyOnObjetTouch::objectThatTouchWouldDestory),
    engine::field("distanceToDestory", &DestroyOnObjetTouch::distanceToDestory)};

void DestroyOnObjetTouch::onFrame() {
    engine::Entity* watched = touchingWatched(entity(), objectThatTouchWouldDestory, distanceToDestory);
    if (!watched) return;
    world().destroy(*watched);
    world().destroy(entity());
}

}  // namespace game
