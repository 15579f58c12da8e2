/*
 * Subscribes to the skill's attack event at start, answers each attack by starting a coroutine
 * that moves the unit, and unsubscribes when destroyed. The start time and position are kept in
 * the component, so they describe the latest attack.
 */
#include "hazards/move_forward_and_back.h"

#include "engine/data/fields.h"
#include "combat/skill.h"
#include "engine/core/entity.h"
#include "engine/core/world.h"

namespace game {

const engine::FieldTable<MoveForwardAndBack> MoveForwardAndBack::fields{
    engine::field("speed", &MoveForwardAndBack::speed)};

void MoveForwardAndBack::onStart() {
    Skill* skill = entity().getComponent<Skill>();
    _skill = engine::refTo(skill);
    if (!skill) return;
    skill->OnAttack.subscribe(this, &MoveForwardAndBack::MoveUnitForwardAndBack);
    // A cooldown of 2 gives a duration of 1: out until 0.5 seconds, back until 1.
    duration = skill->GetSkillCooldown() * 0.5;
}

void MoveForwardAndBack::onDestroy() {
    if (Skill* skill = _skill.get()) skill->OnAttack.unsubscribe(this, &MoveForwardAndBack::MoveUnitForwardAndBack);
}

void MoveForwardAndBack::MoveUnitForwardAndBack(engine::EntityRef unit, engine::Vec3 direction) {
    if (!unit) return;
    originalPos = unit->position();
    timeMovmentStart = world().clock().gameClock();
    startRoutine(lunge(unit, direction), "lunge");
}

// Steps in the physics steps, where the frame time is the step's.
engine::Routine MoveForwardAndBack::lunge(engine::EntityRef unit, engine::Vec3 direction) {
    const engine::Clock& clock = world().clock();
    auto moveBy = [&](float sign) {
        // The unit is looked up again at each step, as it may vanish between steps.
        if (engine::Entity* e = unit.get()) e->setPosition(e->position() + direction * (sign * speed * clock.frameTime()));
    };
    while (clock.gameClock() - timeMovmentStart < duration * 0.5) {
        moveBy(1);
        co_await engine::NextPhysicsStep{};
    }
    while (clock.gameClock() - timeMovmentStart < duration) {
        moveBy(-1);
        co_await engine::NextPhysicsStep{};
    }
    // The two legs may differ in steps, so restoring the stored position removes any remainder.
    if (engine::Entity* e = unit.get()) e->setPosition(originalPos);
}

}  // namespace game
