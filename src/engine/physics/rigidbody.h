#pragma once
// A 2D rigid body: the colliders of its entity and of its children (down to
// the next Rigidbody2D) move with it as one body.
//
//   Dynamic    moves by its velocity and is pushed by solid contacts;
//   Kinematic  moves by its velocity, never pushed (projectiles fly this way);
//   Static     stays where its transform is.
// Wherever code sets the entity's position, that position wins for the next
// step and the body goes on from there. With followsTransform set (the path
// agent sets it on its unit) the transform is the only truth: the solver never
// moves the body, and velocity() reports how fast the transform moved over
// the last physics step, as it does for Static bodies.
//
// Scene files: "Rigidbody2D" {bodyType: "Dynamic" | "Kinematic" | "Static",
// velocity, mass}.
#include <utility>

#include "engine/core/component.h"
#include "engine/data/field_values.h"
#include "engine/core/math.h"

namespace engine {

class PhysicsSystem;
struct PhysicsBody;

enum class BodyType { Dynamic, Kinematic, Static };

template <>
struct EnumNames<BodyType> {
    static constexpr std::pair<BodyType, const char*> values[] = {
        {BodyType::Dynamic, "Dynamic"}, {BodyType::Kinematic, "Kinematic"}, {BodyType::Static, "Static"}};
};

class Rigidbody2D final : public Component {
public:
    BodyType bodyType() const { return bodyType_; }
    void setBodyType(BodyType type) { bodyType_ = type; }
    // World units per second.
    Vec2 velocity() const { return velocity_; }
    void setVelocity(Vec2 velocity);
    float mass() const { return mass_; }
    void setMass(float mass) { mass_ = mass; }
    bool followsTransform() const { return followsTransform_; }
    void setFollowsTransform(bool follows) { followsTransform_ = follows; }
    // The transform decides where the body is; only Dynamic and Kinematic
    // bodies move by velocity, and only while not following the transform.
    bool movesByVelocity() const { return bodyType_ != BodyType::Static && !followsTransform_; }

    void onEnable() override;
    void onDisable() override;

    static const FieldTable<Rigidbody2D> fields;

private:
    friend class PhysicsSystem;
    BodyType bodyType_ = BodyType::Dynamic;
    Vec2 velocity_;
    float mass_ = 1;
    bool followsTransform_ = false;
    bool velocitySet_ = true;  // the next sync hands velocity_ to the simulation
    PhysicsSystem* physics_ = nullptr;
};

}  // namespace engine
