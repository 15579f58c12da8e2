#pragma once
// What a component hears of its entity's colliders. A component that wants
// the reports implements one of these beside Component; the physics system
// sends each report to the active, enabled listeners of the receiving
// collider's entity, in component order.
//
//   class Hill : public engine::Component, public engine::PhysicsListener {
//       void onTriggerEnter(engine::Collider& other) override;
//   };
#include "engine/physics/fwd.h"

namespace engine {

class PhysicsListener {
public:
    virtual ~PhysicsListener() = default;
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerLeave(Collider& /*other*/) {}
    virtual void onCollisionEnter(Collider& /*other*/) {}
    // Reports of the one 3D trigger volume (a tutorial step uses it).
    virtual void onTrigger3DEnter(Collider& /*other*/) {}
};

// A stay report goes out for every pair inside an area every step, so it goes
// only to entities with a listener of its own for it: most areas (a unit's
// sensing circles) hear only enters and leaves.
class TriggerStayListener {
public:
    virtual ~TriggerStayListener() = default;
    virtual void onTriggerStay(Collider& other) = 0;
};

}  // namespace engine
