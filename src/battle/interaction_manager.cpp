/*
 * Puts the order markers on the field and takes them off again. The select and attack orders go
 * through pin, which places the marker and parents it to the unit; the walk order only places it.
 * Every path first resolves its marker through marker(), so an unset or vanished marker costs an
 * error line and the order goes on without it.
 */
#include "battle/interaction_manager.h"

#include <fmt/format.h>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"

namespace game {

const engine::FieldTable<InteractionManager> InteractionManager::fields{
    engine::field("_selectArrow", &InteractionManager::_selectArrow),
    engine::field("SelectArrowOffset", &InteractionManager::SelectArrowOffset),
    engine::field("_walkArrow", &InteractionManager::_walkArrow),
    engine::field("WalkArrowOffset", &InteractionManager::WalkArrowOffset),
    engine::field("_attackArrow", &InteractionManager::_attackArrow),
    engine::field("AttackArrowOffset", &InteractionManager::AttackArrowOffset),
    engine::operation("StopSelectUnitInteraction", &InteractionManager::StopSelectUnitInteraction),
    engine::operation("StopWalkInteraction", &InteractionManager::StopWalkInteraction),
    engine::operation("StopAttackUnitInteraction", &InteractionManager::StopAttackUnitInteraction)};

namespace {
// Spelled like the field names in the table above, so that an error line names the field to fill
// in.
constexpr const char* kSelect = "_selectArrow";
constexpr const char* kWalk = "_walkArrow";
constexpr const char* kAttack = "_attackArrow";
}  // namespace

void InteractionManager::SelectUnitInteraction(engine::EntityRef unit) {
    engine::Entity* hero = unit.get();
    // A missing or inactive hero is passed over without a log line, unlike a missing enemy in
    // AttackUnitInteraction.
    if (hero && hero->activeInHierarchy()) pin(_selectArrow, kSelect, *hero, SelectArrowOffset);
}

void InteractionManager::WalkInteraction(engine::Vec3 pos) {
    if (engine::Entity* arrow = marker(_walkArrow, kWalk)) {
        showAfresh(*arrow);
        arrow->setPosition(pos + WalkArrowOffset);
    }
}

// Tests only that the enemy exists, not that it is active.
void InteractionManager::AttackUnitInteraction(engine::EntityRef unit) {
    if (engine::Entity* enemy = unit.get()) pin(_attackArrow, kAttack, *enemy, AttackArrowOffset);
    else engine::logError("InteractionManager: no unit to put the attack marker on");
}

// Hiding leaves the select and attack markers children of their last unit; the next pin gives them
// a new parent.
void InteractionManager::StopSelectUnitInteraction() { hide(_selectArrow, kSelect); }
void InteractionManager::StopWalkInteraction() { hide(_walkArrow, kWalk); }
void InteractionManager::StopAttackUnitInteraction() { hide(_attackArrow, kAttack); }

engine::Entity* InteractionManager::marker(engine::EntityRef arrow, const char* what) const {
    engine::Entity* e = arrow.get();
    if (!e) engine::logError(fmt::format("InteractionManager: no {} marker", what));
    return e;
}

void InteractionManager::pin(engine::EntityRef arrow, const char* what, engine::Entity& unit,
                             engine::Vec3 offset) const {
    engine::Entity* e = marker(arrow, what);
    if (!e) return;
    showAfresh(*e);
    // The position is set before the parenting, which has to leave it unchanged. A unit at (2, 3,
    // 0) with offset (0, 1, 0) gets its marker at (2, 4, 0), and from there the marker moves with
    // the unit.
    e->setPosition(unit.position() + offset);
    e->setParent(&unit, true);
}

// A marker that is still shown goes off and on again, so that its enable
// hooks run for the new order and a timed hide on it (TempActive) counts
// from this order, not from the one before.
void InteractionManager::showAfresh(engine::Entity& arrow) {
    // A marker that is already off skips this step, since switching it on is change enough.
    if (arrow.activeSelf()) arrow.setActive(false);
    arrow.setActive(true);
}

// Also logs when the marker is missing, as the showing methods do.
void InteractionManager::hide(engine::EntityRef arrow, const char* what) const {
    if (engine::Entity* e = marker(arrow, what)) e->setActive(false);
}

}  // namespace game
