#pragma once
// 2D geometry of the field: distances, facing angles and turning. The field is
// the x-y plane; z is ignored unless an operation says otherwise. Facing: a
// rotation of 0 degrees about z faces +y.
#include "platform/math.h"

namespace engine {
class Entity;
}

namespace game {

struct SpaceCalTool {
    // target - current, not normalised.
    static engine::Vec2 GetVectorDirectionTowardTarget(engine::Vec2 current, engine::Vec2 target);
    static float DistancePow2(engine::Vec2 v1, engine::Vec2 v2);
    // Squared lengths, no square root; exactly `distance` apart counts as within.
    static bool IsDistanceBetweenTwoPosesLessThan(engine::Vec2 pos1, engine::Vec2 pos2, float distance);

    // The rotation that faces a direction: atan2(dy, dx) in degrees - 90.
    static engine::Quat FacingRotation(engine::Vec2 direction);
    // Degrees, 0 to 180, between `current` and the facing of `targetDirection`.
    static float CalcDiffAngle(engine::Quat current, engine::Vec2 targetDirection);
    static float CalcDiffAngle(const engine::Entity& entity, engine::Vec3 targetDirection);
    // Within 0.5 degrees of facing `targetPos`.
    static bool IsLookingTowardsTheTarget(const engine::Entity& current, engine::Vec2 targetPos);
    // One turning step: at most `amount` degrees the shorter way, landing
    // exactly on the facing once it is at most `amount` away.
    static engine::Quat CalcRotationToAgivenDirection(engine::Quat curretntRotation, engine::Vec2 direction,
                                                      float amount);

    // The point on the segment current -> targetPos lying `reqDistance` from
    // targetPos (all three axes); `current` itself when it is nearer already.
    static engine::Vec3 CalcClosestPosWithThisDistance(float reqDistance, engine::Vec3 current,
                                                       engine::Vec3 targetPos);
    // Speed along a direction, where vertical motion counts for Y_RELATIVE_TO_X.
    static float GetRelativeSpeedToDirection(engine::Vec2 direction, float speed);
};

}  // namespace game
