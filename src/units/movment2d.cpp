#include "units/movment2d.h"

#include <algorithm>
#include <cassert>

#include "engine/data/fields.h"
#include "foundation/global_code_settings.h"
#include "foundation/hero_data_manage.h"
#include "foundation/space_cal_tool.h"
#include "engine/core/entity.h"
#include "engine/navigation/path_agent.h"
#include "engine/physics/rigidbody.h"
#include "engine/core/world.h"

namespace game {

using engine::Entity;
using engine::Vec2;
using engine::Vec3;

namespace {
constexpr float kAtRestSpeed = 0.01f;  // world units per second
}  // namespace

const engine::FieldTable<Movment2D> Movment2D::fields{
    engine::field("_moveSpeed", &Movment2D::_moveSpeed),
};

void Movment2D::onCreate() {
    engine::PathAgent* agent = entity().getComponent<engine::PathAgent>();
    _AI = engine::refTo(agent);
    _rb = engine::refTo(entity().getComponent<engine::Rigidbody2D>());
    if (agent) agent->isStopped = true;
    if (Entity* rotator = entity().childByName("Rotator")) _rotator = rotator->ref();
}

void Movment2D::onStart() {
    if (const HeroDataManage* manage = entity().getComponentInParent<HeroDataManage>(); manage && manage->GetData())
        _moveSpeed = manage->GetData()->getMovementSpeed();
    if (engine::PathAgent* agent = _AI.get()) agent->maxSpeed = _moveSpeed;
}

void Movment2D::onEnable() {
    if (_routinesEnded) {
        // Left set by an arrival routine that died with the unit, the flag
        // would keep every later walk from being reported as finished; a
        // speed change that died waiting would slow the unit for ever.
        _isMovmentFinishTracking = false;
        _currentSpeedsChangesPrecents.clear();
        _routinesEnded = false;
    }
    // Back from death at the base speed, whatever change was running.
    if (engine::PathAgent* agent = _AI.get()) agent->maxSpeed = _moveSpeed;
}

void Movment2D::onDisable() { _routinesEnded = !entity().activeInHierarchy(); }

void Movment2D::GoTo(Vec2 pos) {
    OnStartMovment.raise();
    OnStartMovmentAnimation.raise();
    engine::PathAgent& agent = pathAgent();
    agent.rotateOnly = false;
    agent.setDestination({pos.x, pos.y, 0});
    _isMoving = true;
    agent.isStopped = false;
    startMovmentFinishTrack();
}

void Movment2D::GoAfterTarget(engine::EntityRef target) {
    OnStartMovment.raise();
    OnStartMovmentAnimation.raise();
    engine::PathAgent& agent = pathAgent();
    agent.followTarget = target;
    // The agent takes the target's position at its next step; aim there now
    // so that the walk is not found finished at the old destination first.
    if (target) agent.setDestination(target->position());
    agent.maxAcceleration = SpaceCalTool::IsObjectOnMovment(target)
                                ? GlobalCodeSettings::ACCELARATION_TOWARD_MOVING_ENEMY
                                : GlobalCodeSettings::ACCELARATION;
    _isMoving = true;
    agent.isStopped = false;
    startMovmentFinishTrack();
}

void Movment2D::StopMovment() {
    engine::PathAgent& agent = pathAgent();
    agent.setDestination(entity().position());
    agent.followTarget = {};
    agent.isStopped = true;
    _isMoving = false;
    agent.rotateOnly = false;
    if (engine::Rigidbody2D* body = _rb.get()) body->setVelocity({0, 0});
    _isRotationLock = false;
    _isRotating = false;
    _targetLocationLock = {};
    OnFinishMovment.reset();
    OnStartMovment.reset();
    OnFinishRotation.reset();
}

// ------------------------------------------------------------ arrival

void Movment2D::startMovmentFinishTrack() {
    // At most one arrival routine: a walk started while one runs is tracked by it.
    if (_isMovmentFinishTracking) return;
    _isMovmentFinishTracking = true;
    startRoutine(autoMovmentFinishTrack(), "autoMovmentFinishTrack");
}

bool Movment2D::agentArrived() const {
    const engine::PathAgent& agent = pathAgent();
    if (agent.reachedDestination()) return true;
    // A stopped agent plans no path and so never reports arrival itself: it
    // has arrived once it stands at its destination (where StopMovment puts
    // it) or has come to rest short of it or past it.
    if (!agent.isStopped) return false;
    Vec2 left = agent.destination().xy() - entity().position().xy();
    return left.sqrMagnitude() <= agent.endReachedDistance * agent.endReachedDistance ||
           agent.velocity().sqrMagnitude() < kAtRestSpeed * kAtRestSpeed;
}

engine::Routine Movment2D::autoMovmentFinishTrack() {
    while (!agentArrived() && _isMovmentFinishTracking)
        co_await engine::WaitSeconds{GlobalCodeSettings::FRAME_RATE};
    _isMovmentFinishTracking = false;
    pathAgent().isStopped = true;
    _isMoving = false;
    OnFinishMovment.raise();
    OnFinishMovmentAnimation.raise();
    // After the raise: a listener that subscribes again while it is raised is dropped here.
    OnFinishMovment.reset();
    OnStartMovment.reset();
}

// ------------------------------------------------------------ rotation lock

void Movment2D::TargetLock(engine::EntityRef target, float range) {
    pathAgent().isStopped = true;
    _targetLocationLock = target;
    // A running lock turns to the new target from its next check, with its own range.
    if (_isRotationLock) return;
    _isRotationLock = true;
    // A lock released and retaken before the earlier routine's next check
    // would leave two routines turning the rotator: the earlier one goes.
    stopRoutine(_lockRoutine);
    _lockRoutine = startRoutine(keepRotateTowardTarget(range), "keepRotateTowardTarget");
}

engine::PathAgent& Movment2D::pathAgent() const {
    engine::PathAgent* agent = _AI.get();
    assert(agent && "a moving unit needs a path agent on its own entity");
    return *agent;
}

Entity& Movment2D::rotatorOrUnit() const {
    Entity* rotator = _rotator.get();
    return rotator ? *rotator : entity();
}

bool Movment2D::lockHolds(const Entity& rotator, float rangeKeep) const {
    const Entity* target = _targetLocationLock.get();
    // To the edge of the target's collider, as the attack's sight test measures.
    return target && SpaceCalTool::DistanceToOwnColliders(rotator.position().xy(), *target) <= rangeKeep &&
           _isRotationLock && target->activeInHierarchy();
}

engine::Routine Movment2D::keepRotateTowardTarget(float rangeKeep) {
    engine::EntityRef rotatorRef = rotatorOrUnit().ref();
    const engine::WaitSeconds step{GlobalCodeSettings::FRAME_RATE};
    if (const Entity* target = _targetLocationLock.get()) _desiredRotationDirection = target->position().xy();
    for (;;) {
        Entity* rotator = rotatorRef.get();
        if (!rotator || !lockHolds(*rotator, rangeKeep)) break;
        _desiredRotationDirection = _targetLocationLock->position().xy();
        if (SpaceCalTool::IsLookingTowardsTheTarget(*rotator, _desiredRotationDirection)) {
            _isRotating = false;
            OnFinishRotation.raise();
            co_await step;
            co_await step;
        } else {
            _isRotating = true;
            engine::Quat turned = SpaceCalTool::CalcRotationToAgivenDirection(
                rotator->rotationQuat(), _desiredRotationDirection - rotator->position().xy(),
                _rotateSpeed * world().clock().frameTime());
            rotator->setRotation(turned.eulerZ());
            co_await step;
        }
    }
    _isRotating = false;
    _desiredRotationDirection = entity().position().xy();
    // The lock flag stays: only StopMovment clears it.
    OnFinishMovment.raise();
}

// ------------------------------------------------------------ speed changes

void Movment2D::SetSpeedByPrecentForDuration(float precentOfCurrentSpeed, float duration) {
    _currentSpeedsChangesPrecents.push_back(precentOfCurrentSpeed);
    std::sort(_currentSpeedsChangesPrecents.begin(), _currentSpeedsChangesPrecents.end());
    startRoutine(setSpeedForDurationCur(precentOfCurrentSpeed, duration), "setSpeedForDurationCur");
}

float Movment2D::speedFactor() const {
    float first = _currentSpeedsChangesPrecents.front();
    float last = _currentSpeedsChangesPrecents.back();
    // Compared with the base speed value, not with 1: ordinary slows let the strongest win alone.
    return last > _moveSpeed ? (last + first) * 0.5f : first;
}

engine::Routine Movment2D::setSpeedForDurationCur(float precentOfCurrentSpeed, float duration) {
    // A slow may reach a unit that has no agent and stays out of play.
    if (engine::PathAgent* agent = _AI.get()) agent->maxSpeed = _moveSpeed * speedFactor();
    co_await engine::WaitSeconds{duration};
    auto entry = std::find(_currentSpeedsChangesPrecents.begin(), _currentSpeedsChangesPrecents.end(),
                           precentOfCurrentSpeed);
    if (entry != _currentSpeedsChangesPrecents.end()) _currentSpeedsChangesPrecents.erase(entry);
    if (engine::PathAgent* agent = _AI.get())
        agent->maxSpeed = _currentSpeedsChangesPrecents.empty() ? _moveSpeed : _moveSpeed * speedFactor();
}

// ------------------------------------------------------------ queries

float Movment2D::GetSpeed() const { return pathAgent().maxSpeed; }

Vec3 Movment2D::GetHeroRotation() const { return {0, 0, rotatorOrUnit().rotation()}; }

Vec3 Movment2D::GetHeroDirection() const { return {0, 0, 1}; }

}  // namespace game
