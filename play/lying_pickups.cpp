/*
 * Narrows the entities tagged "Hill" to those whose circle collider is present, enabled and a
 * trigger, keeping the order in which the world lists them.
 */
#include "play/lying_pickups.h"

#include "engine/core/entity.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"

namespace play {

bool lies(const engine::Entity& pickup) {
    auto* area = pickup.getComponent<engine::CircleCollider2D>();
    return area && area->enabled() && area->isTrigger();
}

std::vector<engine::Entity*> lyingPickups(engine::World& world) {
    std::vector<engine::Entity*> lying;
    for (engine::Entity* e : world.findAllWithTag("Hill"))
        if (lies(*e)) lying.push_back(e);
    return lying;
}

}  // namespace play
