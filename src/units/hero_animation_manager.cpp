/*
 * Translates movement and attack events into animator parameters, and polls the facing each frame
 * because no event reports it here. Starting finds the animator, movement, rotator and skill once
 * and keeps references to them; the handlers and the frame update then test the animator reference
 * before using it. An animator that is missing or lacks a needed parameter leaves that reference
 * empty, which turns the whole class into a no-op while its subscriptions stay in place.
 */
#include "units/hero_animation_manager.h"

#include "engine/data/fields.h"
#include <string>

#include <fmt/format.h>

#include "combat/skill.h"
#include "engine/animation/animator.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "units/movment2d.h"

namespace game {

namespace {
constexpr const char* kIsMoving = "IsMoving";
constexpr const char* kDirection = "Direction";
constexpr const char* kAttack = "Attack";
}  // namespace

const engine::FieldTable<HeroAnimationManager> HeroAnimationManager::fields{
    engine::field("_isSupportAttackAnimation", &HeroAnimationManager::_isSupportAttackAnimation)};

// Each range includes its lower bound and excludes its upper one, so 45 gives 3 and 135 gives 0.
// The range for 2 straddles zero, from 315 up to 45, and is therefore what remains after the other
// tests: -90 wraps to 270 and gives 1, while 350 and 10 both give 2.
int HeroAnimationManager::directionOf(float rotatorDegrees) {
    float d = engine::wrapDegrees360(rotatorDegrees);
    if (d >= 45 && d < 135) return 3;
    if (d >= 135 && d < 225) return 0;
    if (d >= 225 && d < 315) return 1;
    return 2;
}

void HeroAnimationManager::onStart() {
    animator = engine::refTo(entity().getComponentInChildren<engine::Animator>());
    if (!animator) {
        engine::logError(fmt::format("HeroAnimationManager on '{}' finds no Animator; the unit is not animated",
                                     entity().name()));
    } else if (!animatorHasParameters()) {
        // Dropping the reference is what switches the animation off, since every later use checks
        // it.
        animator = {};
    }
    _movment2d = engine::refTo(entity().getComponentInChildren<Movment2D>());
    if (Movment2D* movement = _movment2d.get()) {
        movement->OnStartMovmentAnimation.subscribe(this, &HeroAnimationManager::Moving);
        movement->OnFinishMovmentAnimation.subscribe(this, &HeroAnimationManager::FinishedMoving);
    }
    if (engine::Animator* a = animator.get()) a->setBool(kIsMoving, false);
    engine::Entity* rotator = entity().childByName("Rotator");
    _rotator = rotator ? rotator->ref() : engine::EntityRef{};
    _skill = engine::refTo(entity().getComponent<Skill>());
    if (Skill* skill = _skill.get()) skill->OnAttack.subscribe(this, &HeroAnimationManager::Attacking);
}

// Said once here, rather than by the animator at every frame that sets it.
bool HeroAnimationManager::animatorHasParameters() const {
    // Needs a found animator, which the caller has checked; an animator without a controller
    // counts as lacking every parameter.
    const engine::AnimatorController* controller = animator->controller.get();
    auto lacks = [&](const char* name, engine::AnimParameterKind kind) {
        const engine::AnimParameter* p = controller ? controller->parameter(name) : nullptr;
        if (p && p->kind == kind) return false;
        engine::logError(fmt::format("HeroAnimationManager on '{}': the animator has no parameter '{}' of its kind; "
                                     "the unit is not animated",
                                     entity().name(), name));
        return true;
    };
    // Evaluation stops at the first missing parameter, so one error is logged at most. The attack
    // trigger is demanded only of units that use it.
    return !lacks(kIsMoving, engine::AnimParameterKind::Bool) && !lacks(kDirection, engine::AnimParameterKind::Int) &&
           !(_isSupportAttackAnimation && lacks(kAttack, engine::AnimParameterKind::Trigger));
}

void HeroAnimationManager::onDestroy() {
    // The movement or the skill may be gone before this component, so each is looked up again
    // before unsubscribing.
    if (Movment2D* movement = _movment2d.get()) {
        movement->OnStartMovmentAnimation.unsubscribe(this, &HeroAnimationManager::Moving);
        movement->OnFinishMovmentAnimation.unsubscribe(this, &HeroAnimationManager::FinishedMoving);
    }
    if (Skill* skill = _skill.get()) skill->OnAttack.unsubscribe(this, &HeroAnimationManager::Attacking);
}

void HeroAnimationManager::Moving() {
    if (engine::Animator* a = animator.get()) a->setBool(kIsMoving, true);
}

void HeroAnimationManager::FinishedMoving() {
    if (engine::Animator* a = animator.get()) a->setBool(kIsMoving, false);
}

void HeroAnimationManager::Attacking(engine::EntityRef /*unit*/, engine::Vec3 /*direction*/) {
    // For such a unit the trigger was never checked at the start, so it must not be set.
    if (!_isSupportAttackAnimation) return;
    if (engine::Animator* a = animator.get()) a->setTrigger(kAttack);
}

void HeroAnimationManager::onFrame() { setDirection(); }

// Without a rotator the path agent turns the unit itself, so its facing is the unit's.
void HeroAnimationManager::setDirection() {
    engine::Animator* a = animator.get();
    if (!a) return;
    const engine::Entity* rotator = _rotator.get();
    a->setInteger(kDirection, directionOf((rotator ? *rotator : entity()).rotation()));
}

}  // namespace game
