/*
 * Gives spawning projectiles their shared geometry in degrees, with 0 facing (0, 1), and their
 * access to the rigid body.
 */
#include "combat/projectile_spawning.h"

#include <fmt/format.h>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"

namespace game {

engine::Vec2 upOf(float degrees) { return engine::rotateDegrees({0, 1}, degrees); }

// Only x and y swing; z is kept. With the pivot at (1, 0), an entity at (3, 0) turned by 180
// degrees lands at (-1, 0).
void rotateAround(engine::Entity& entity, engine::Vec2 pivot, float degrees) {
    engine::Vec3 at = entity.position();
    engine::Vec2 swung = pivot + engine::rotateDegrees(at.xy() - pivot, degrees);
    entity.setPosition({swung.x, swung.y, at.z});
    entity.setRotation(entity.rotation() + degrees);
}

void setVelocity(engine::Entity& projectile, engine::Vec2 velocity) {
    if (auto* body = projectile.getComponent<engine::Rigidbody2D>())
        body->setVelocity(velocity);
    else
        engine::logError(fmt::format("Projectile '{}' has no Rigidbody2D", projectile.name()));
}

}  // namespace game
