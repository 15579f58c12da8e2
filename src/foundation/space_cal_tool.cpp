#include "foundation/space_cal_tool.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>

#include "foundation/global_code_settings.h"
#include "engine/data/assets.h"
#include "engine/physics/collider.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/core/world.h"

namespace game {

using engine::Quat;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kRadToDeg = 57.29578f;
// Rotations whose |dot| is above this are the same rotation (the usual
// quaternion tolerance of game engines).
constexpr float kSameRotationDot = 1.0f - 0.000001f;
constexpr float kLookingTolerance = 0.5f;

// conj(from) * to: the rotation that carries `from` onto `to`.
Quat relative(Quat from, Quat to) { return {from.w * to.w + from.z * to.z, from.w * to.z - from.z * to.w}; }

Quat compose(Quat a, Quat b) { return {a.w * b.w - a.z * b.z, a.w * b.z + a.z * b.w}; }

// 2 acos(|dot|) in degrees, 0 within the tolerance. Evaluated as
// 2 atan2(|sin|, |cos|) of the relative rotation, its equal for unit
// quaternions: acos of a float dot near 1 is off by about 0.0005 degrees at
// half a degree, which would make "exactly 0.5 degrees" read as more.
float angleBetween(Quat a, Quat b) {
    if (std::fabs(Quat::dot(a, b)) > kSameRotationDot) return 0;
    Quat r = relative(a, b);
    return 2.0f * std::atan2(std::fabs(r.z), std::fabs(r.w)) * kRadToDeg;
}

Quat turnTowards(Quat from, Quat to, float maxDegrees) {
    if (angleBetween(from, to) <= maxDegrees) return to;
    Quat r = relative(from, to);
    // r and -r are the same rotation; the one with w >= 0 turns the shorter way.
    float way = r.w * r.z >= 0 ? 1.0f : -1.0f;
    return compose(from, Quat::fromZ(way * maxDegrees));
}

float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float length2 = ab.sqrMagnitude();
    float t = length2 > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / length2, 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * t)).magnitude();
}

float distanceToShape(Vec2 p, const engine::ColliderShape& shape) {
    if (shape.kind == engine::ColliderShape::Kind::Circle)
        return std::max(0.0f, (p - shape.center).magnitude() - shape.radius);
    // A convex outline: inside when p lies on the same side of every edge.
    float nearest = std::numeric_limits<float>::infinity();
    bool left = true, right = true;
    for (size_t i = 0; i < shape.points.size(); ++i) {
        Vec2 a = shape.points[i], b = shape.points[(i + 1) % shape.points.size()];
        float side = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        left = left && side >= 0;
        right = right && side <= 0;
        nearest = std::min(nearest, distanceToSegment(p, a, b));
    }
    return left || right ? 0.0f : nearest;
}

}  // namespace

Vec2 SpaceCalTool::GetVectorDirectionTowardTarget(Vec2 current, Vec2 target) { return target - current; }

float SpaceCalTool::DistancePow2(Vec2 v1, Vec2 v2) { return (v1 - v2).sqrMagnitude(); }

bool SpaceCalTool::IsDistanceBetweenTwoPosesLessThan(Vec2 pos1, Vec2 pos2, float distance) {
    return DistancePow2(pos1, pos2) <= distance * distance;
}

Quat SpaceCalTool::FacingRotation(Vec2 direction) {
    return Quat::fromZ(std::atan2(direction.y, direction.x) * kRadToDeg + (-90.0f));
}

float SpaceCalTool::CalcDiffAngle(Quat current, Vec2 targetDirection) {
    // Turning by up to 360 degrees always lands on the facing, so the angle is
    // measured to the facing itself.
    return angleBetween(current, FacingRotation(targetDirection));
}

float SpaceCalTool::CalcDiffAngle(const engine::Entity& entity, Vec3 targetDirection) {
    return CalcDiffAngle(entity.rotationQuat(), targetDirection.xy());
}

bool SpaceCalTool::IsLookingTowardsTheTarget(const engine::Entity& current, Vec2 targetPos) {
    return CalcDiffAngle(current, targetPos - current.position().xy()) <= kLookingTolerance;
}

Quat SpaceCalTool::CalcRotationToAgivenDirection(Quat curretntRotation, Vec2 direction, float amount) {
    return turnTowards(curretntRotation, FacingRotation(direction), amount);
}

bool SpaceCalTool::AreObjectsViewableAndWhithinRange(const engine::Entity& obj1, const engine::Entity& obj2,
                                                     float range) {
    engine::World& world = obj1.world();
    uint32_t mask = world.assets().layers().mask(GlobalCodeSettings::Layers_To_RayCast_Relate) |
                    engine::Layers::bit(obj2.layer());
    Vec2 origin = obj1.position().xy();
    engine::PhysicsSystem* physics = world.system<engine::PhysicsSystem>();
    assert(physics && "the sight test needs the physics system");
    engine::RaycastHit hit =
        physics->raycast(origin, obj2.position().xy() - origin, range, mask, engine::QueryTriggers::Ignore);
    return hit && hit.entity == &obj2 && hit.distance < range;
}

float SpaceCalTool::DistanceToOwnColliders(Vec2 point, const engine::Entity& target) {
    float nearest = std::numeric_limits<float>::infinity();
    target.forEachComponent<engine::Collider>([&](const engine::Collider& collider) {
        if (collider.isActiveAndEnabled() && !collider.isTrigger())
            nearest = std::min(nearest, distanceToShape(point, collider.worldShape()));
    });
    return std::isfinite(nearest) ? nearest : (target.position().xy() - point).magnitude();
}

bool SpaceCalTool::IsObjectOnMovment(engine::EntityRef obj) {
    const engine::Rigidbody2D* body = engine::componentOf<engine::Rigidbody2D>(obj);
    return body && body->velocity().sqrMagnitude() < GlobalCodeSettings::Minumum_Movment_To_Count;
}

Vec3 SpaceCalTool::CalcClosestPosWithThisDistance(float reqDistance, Vec3 current, Vec3 targetPos) {
    engine::logMessage("calcClosestPosWithThisDistance");
    Vec3 toTarget = targetPos - current;
    float travel = toTarget.magnitude() - reqDistance;
    if (travel <= 0) return current;
    return current + toTarget.normalized() * travel;
}

float SpaceCalTool::GetRelativeSpeedToDirection(Vec2 direction, float speed) {
    Vec2 n = direction.normalized();
    return n.x * speed + (n.y * speed) * GlobalCodeSettings::Y_RELATIVE_TO_X;
}

}  // namespace game
