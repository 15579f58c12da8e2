#pragma once
// Colliders: the 2D areas of an entity that touch other colliders, solid or
// as trigger areas, and that ray casts and overlap queries find.
//
// A collider belongs to the body of its nearest ancestor (or its own entity)
// with a Rigidbody2D; colliders of one body never meet each other. (A trigger
// area on an entity below its body's, such as a unit's sensing circles, is
// simulated on a Box2D body of its own that follows its entity, so that the
// unit's Box2D body lists only what touches the unit itself.) A collider
// with no Rigidbody2D above it is scenery: it moves with its entity and meets
// the colliders of bodies; two pieces of scenery meet only when one is a
// trigger area. Its layer is its own entity's.
// Changes (shape, trigger flag, enabling) reach the simulation at the next
// physics step; queries see them at once.
//
// Scene files: "CircleCollider2D" {radius, offset, isTrigger},
// "BoxCollider2D" {size, offset, isTrigger}, "PolygonCollider2D" {points,
// offset, isTrigger}, "TriggerVolume3D" {size, offset}. "enabled" switches
// any of them off.
#include <cstdint>
#include <vector>

#include "engine/physics/collider_shape.h"
#include "engine/physics/fwd.h"
#include "engine/core/component.h"
#include "engine/data/field_values.h"
#include "engine/core/math.h"

class b2Body;
class b2Fixture;

namespace engine {

struct PhysicsBody;

class Collider : public Component {
public:
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset);
    // The one 3D trigger volume reports through onTrigger3DEnter only.
    virtual bool isVolume3D() const { return false; }
    // Whether a component of its entity is a TriggerStayListener.
    bool hearsTriggerStays() const;

    // The shape in the entity's own space, offset included.
    ColliderShape localShape() const;
    // The same, written over `out`: a shape kept from step to step keeps its
    // points' storage, so that checking for a change costs no allocation.
    virtual void writeLocalShape(ColliderShape& out) const = 0;
    ColliderShape worldShape() const;

    void onEnable() override;
    void onDisable() override;

    static const FieldTable<Collider> fields;

protected:
    void shapeChanged() { shapeChanged_ = true; }

    Vec2 offset_;
    bool isTrigger_ = false;

private:
    friend class PhysicsSystem;
    // Kept by the physics system while the collider is enabled and active.
    PhysicsSystem* physics_ = nullptr;
    PhysicsBody* body_ = nullptr;      // none until the next sync homes it
    b2Body* ownBody_ = nullptr;        // a trigger area below its body's entity is simulated on one of its own
    b2Fixture* fixture_ = nullptr;     // none when its shape is unusable
    uint32_t layerBit_ = 0;            // the layer its fixture was built on
    ColliderShape bodyShape_;          // the shape the fixture was built from
    uint64_t syncedVersion_ = 0;       // the entity's transform version at the last sync
    bool shapeChanged_ = true;
    // hearsTriggerStays, worked out again once the entity's components change.
    mutable uint64_t staysCheckedAt_ = ~uint64_t{0};
    mutable bool hearsStays_ = false;
};

class CircleCollider2D final : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);
    void writeLocalShape(ColliderShape& out) const override;
    static const FieldTable<CircleCollider2D> fields;

private:
    float radius_ = 0.5f;
};

class BoxCollider2D : public Collider {
public:
    Vec2 size() const { return size_; }
    void setSize(Vec2 size);
    void writeLocalShape(ColliderShape& out) const override;
    static const FieldTable<BoxCollider2D> fields;

protected:
    Vec2 size_{1, 1};
};

// A convex outline of 3 to 8 points; other outlines are refused with an error.
class PolygonCollider2D final : public Collider {
public:
    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> points);
    void writeLocalShape(ColliderShape& out) const override;
    static const FieldTable<PolygonCollider2D> fields;

private:
    std::vector<Vec2> points_;
};

// A box trigger area whose entries go to onTrigger3DEnter of its entity's
// components; the colliders that enter it hear nothing of it.
class TriggerVolume3D final : public BoxCollider2D {
public:
    TriggerVolume3D() { isTrigger_ = true; }
    bool isVolume3D() const override { return true; }
    static const FieldTable<TriggerVolume3D> fields;
};

}  // namespace engine
