/*
 * Holds the colliders' authored values and turns them into outlines. Setters store a value and
 * raise a flag; nothing here touches the simulation, which takes changes up at its next step. Each
 * concrete collider writes its outline, offset included, through writeLocalShape, and localShape
 * and worldShape build on that.
 */
#include "engine/physics/collider.h"

#include "engine/core/entity.h"
#include "engine/data/fields.h"
#include "engine/physics/physics_listener.h"
#include "engine/physics/physics_system.h"
#include "engine/core/world.h"

namespace engine {

// Stays above the tables that take it as their base: statics of one file are initialised in the
// order of definition.
const FieldTable<Collider> Collider::fields{
    field("offset", &Collider::offset_),
    field("isTrigger", &Collider::isTrigger_)};

const FieldTable<CircleCollider2D> CircleCollider2D::fields(Collider::fields,
                                                            {field("radius", &CircleCollider2D::radius_)});

const FieldTable<BoxCollider2D> BoxCollider2D::fields(Collider::fields, {field("size", &BoxCollider2D::size_)});

const FieldTable<PolygonCollider2D> PolygonCollider2D::fields(Collider::fields,
                                                              {field("points", &PolygonCollider2D::points_)});

// Always a trigger: no "isTrigger" to author.
const FieldTable<TriggerVolume3D> TriggerVolume3D::fields{
    field("offset", &TriggerVolume3D::offset_),
    field("size", &TriggerVolume3D::size_)};

void Collider::setTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    // The trigger flag is no part of the outline but shares its change flag.
    shapeChanged();
}

void Collider::setOffset(Vec2 offset) {
    offset_ = offset;
    shapeChanged();
}

ColliderShape Collider::localShape() const {
    ColliderShape shape;
    writeLocalShape(shape);
    return shape;
}

ColliderShape Collider::worldShape() const { return transformShape(localShape(), mapToWorld(entity())); }

bool Collider::hearsTriggerStays() const {
    const Entity& e = entity();
    // Walks the components only when their version has moved, so repeated calls in a step cost one
    // comparison.
    if (staysCheckedAt_ != e.componentsVersion()) {
        staysCheckedAt_ = e.componentsVersion();
        // Cleared first, since the listener found last time may be gone.
        hearsStays_ = false;
        for (const auto& c : e.components())
            if (dynamic_cast<const TriggerStayListener*>(c.get())) hearsStays_ = true;
    }
    return hearsStays_;
}

void Collider::onEnable() {
    if (auto* physics = world().system<PhysicsSystem>()) physics->attach(*this);
}

void Collider::onDisable() {
    if (physics_) physics_->detach(*this);
}

void CircleCollider2D::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

void CircleCollider2D::writeLocalShape(ColliderShape& out) const { out.setCircle(offset_, radius_); }

void BoxCollider2D::setSize(Vec2 size) {
    size_ = size;
    shapeChanged();
}

void BoxCollider2D::writeLocalShape(ColliderShape& out) const {
    Vec2 h = size_ * 0.5f;
    Vec2 o = offset_;
    // Counter-clockwise from the lower left for a positive size: size (2, 1) at offset (3, 0)
    // gives (2, -0.5), (4, -0.5), (4, 0.5), (2, 0.5).
    const Vec2 corners[] = {o + Vec2{-h.x, -h.y}, o + Vec2{h.x, -h.y}, o + Vec2{h.x, h.y}, o + Vec2{-h.x, h.y}};
    out.setPolygon(corners);
}

void PolygonCollider2D::setPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    shapeChanged();
}

void PolygonCollider2D::writeLocalShape(ColliderShape& out) const {
    out.setPolygon(points_);
    // Shifts the copy in `out`; points_ stays without the offset, so repeated calls don't add it
    // up.
    for (Vec2& p : out.points) p = p + offset_;
}

}  // namespace engine
