#pragma once
// 2D geometry of the field: distances, facing angles and turning. The field is
// the x-y plane; z is ignored unless an operation says otherwise. Facing: a
// rotation of 0 degrees about z faces +y.
#include "engine/core/entity_ref.h"
#include "engine/core/math.h"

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

    // Sight: one ray of length `range` from obj1 towards obj2 against the
    // sight-blocking layers and obj2's own layer. True only when the first
    // collider met belongs to obj2 itself (not to a child) and lies strictly
    // nearer than `range`. Trigger areas never stop the ray, so obj2's own
    // sensing areas on its layer cannot hide it.
    static bool AreObjectsViewableAndWhithinRange(const engine::Entity& obj1, const engine::Entity& obj2, float range);
    // From `point` to the nearest edge of `target`'s own solid colliders (not
    // its children's), 0 inside one; to its position when it has none. The
    // sight test's hit distance measures the same for a round unit.
    static float DistanceToOwnColliders(engine::Vec2 point, const engine::Entity& target);
    // True for an existing entity whose 2D body moves slower than
    // sqrt(Minumum_Movment_To_Count): "on movement" reads as nearly still.
    static bool IsObjectOnMovment(engine::EntityRef obj);

    // The point on the segment current -> targetPos lying `reqDistance` from
    // targetPos (all three axes); `current` itself when it is nearer already.
    static engine::Vec3 CalcClosestPosWithThisDistance(float reqDistance, engine::Vec3 current,
                                                       engine::Vec3 targetPos);
    // Speed along a direction, where vertical motion counts for Y_RELATIVE_TO_X.
    static float GetRelativeSpeedToDirection(engine::Vec2 direction, float speed);
};

}  // namespace game
