/*
 * Registers the body with the world's physics system while it is enabled and withdraws it on
 * disable. A velocity set from code waits behind a flag until the next sync hands it over.
 */
#include "engine/physics/rigidbody.h"

#include "engine/data/fields.h"
#include "engine/physics/physics_system.h"
#include "engine/core/world.h"

namespace engine {

const FieldTable<Rigidbody2D> Rigidbody2D::fields{
    field("bodyType", &Rigidbody2D::bodyType_),
    field("velocity", &Rigidbody2D::velocity_),
    field("mass", &Rigidbody2D::mass_)};

void Rigidbody2D::setVelocity(Vec2 velocity) {
    velocity_ = velocity;
    velocitySet_ = true;
}

void Rigidbody2D::onEnable() {
    if (auto* physics = world().system<PhysicsSystem>()) physics->attach(*this);
}

void Rigidbody2D::onDisable() {
    if (physics_) physics_->detach(*this);
}

}  // namespace engine
