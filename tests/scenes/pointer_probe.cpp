/*
 * Asks the physics system for what lies under a point on the pointer's layers, then checks whether
 * a hit belongs to the unit's own rigidbody.
 */
#include "scenes/pointer_probe.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "foundation/global_code_settings.h"

namespace testing_support {

bool pointerQueryFinds(engine::World& world, engine::Vec2 point, const engine::Entity& unit) {
    uint32_t mask = world.assets().layers().mask(game::GlobalCodeSettings::Layers_Mouse_RayCast_Relate);
    auto hits = world.system<engine::PhysicsSystem>()->overlapPoint(point, mask);
    return std::any_of(hits.begin(), hits.end(), [&](const engine::RaycastHit& h) {
        auto* body = h.entity->getComponentInParent<engine::Rigidbody2D>();
        // Entities are compared by address, so another unit's collider never counts; a hit without
        // a body is passed over.
        return body && &body->entity() == &unit;
    });
}

}  // namespace testing_support
