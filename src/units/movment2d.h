#pragma once
// Moves a unit over the field and turns it. It drives the unit's path agent
// (walk to a point or after an entity), reports the end of a walk, keeps the
// rotator turned to a locked target while the unit attacks, and applies timed
// speed changes (slows).
//
// The unit's facing is its child "Rotator": the agent turns it while the unit
// walks, the rotation lock turns it while the unit stands.
//
// Listeners: StopMovment drops those of OnFinishMovment, OnStartMovment and
// OnFinishRotation, so they hold only what the current order subscribed; the
// two animation events keep theirs for the unit's life.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/core/event.h"
#include "engine/data/field_values.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace engine {
class Entity;
class PathAgent;
class Rigidbody2D;
}  // namespace engine

namespace game {

class Movment2D : public engine::Component {
public:
    // The rotator faces the locked target; raised again every two steps while it does.
    engine::Event<> OnFinishRotation;
    // A walk ended, or a rotation lock ended.
    engine::Event<> OnFinishMovment;
    engine::Event<> OnStartMovment;
    engine::Event<> OnFinishMovmentAnimation;
    engine::Event<> OnStartMovmentAnimation;

    void GoTo(engine::Vec2 pos);
    // Walks after `target`, following it as it moves.
    void GoAfterTarget(engine::EntityRef target);
    // Stops and keeps the rotator turned to `target` while it stays within
    // `range` of its collider's edge.
    void TargetLock(engine::EntityRef target, float range);
    // Stops everything and drops the current order's listeners; raises nothing.
    void StopMovment();
    // Multiplies the speed by the factor rule of the active changes for `duration` seconds.
    void SetSpeedByPrecentForDuration(float precentOfCurrentSpeed, float duration);

    bool IsObjOnMovment() const { return _isMoving || _isRotating; }
    bool IsObjMoving() const { return _isMoving; }
    bool IsObjRotatingOnly() const { return _isRotating; }
    float GetSpeed() const;
    // Euler angles of the rotator (of the unit without one).
    engine::Vec3 GetHeroRotation() const;
    // The rotator's forward (z) axis; rotations are about z only, so it never turns.
    engine::Vec3 GetHeroDirection() const;

    void onCreate() override;
    void onStart() override;
    void onEnable() override;
    void onDisable() override;

    static const engine::FieldTable<Movment2D> fields;

private:
    void startMovmentFinishTrack();
    engine::Routine autoMovmentFinishTrack();
    engine::Routine keepRotateTowardTarget(float rangeKeep);
    engine::Routine setSpeedForDurationCur(float precentOfCurrentSpeed, float duration);

    bool agentArrived() const;
    bool lockHolds(const engine::Entity& rotator, float rangeKeep) const;
    float speedFactor() const;
    engine::PathAgent& pathAgent() const;
    engine::Entity& rotatorOrUnit() const;

    float _moveSpeed = 1;     // world units per second; the hero data's at start
    float _rotateSpeed = 360;  // degrees per second
    bool _isMovmentFinishTracking = false;
    engine::EntityRef _targetLocationLock;
    engine::Vec2 _desiredRotationDirection;
    engine::EntityRef _rotator;
    engine::Ref<engine::PathAgent> _AI;
    engine::Ref<engine::Rigidbody2D> _rb;
    bool _isMoving = false;
    bool _isRotationLock = false;
    bool _isRotating = false;
    // Active speed factors, ascending.
    std::vector<float> _currentSpeedsChangesPrecents;
    engine::RoutineHandle _lockRoutine;
    // Deactivation ended every routine of this component; the flags and
    // entries they would have cleared are cleared on the way back instead.
    bool _routinesEnded = false;
};

}  // namespace game
