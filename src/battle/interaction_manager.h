#pragma once
// The three order markers on the field: the select marker on the selected
// hero, the walk marker at the destination of the last go-to order and the
// attack marker on the enemy under attack. Each is one authored entity moved
// from use to use. The select and attack markers become children of their
// unit, so they follow it and vanish with it while it is dead; the walk
// marker stays where it was put. Hiding the walk and attack markers once
// their order is old is the marker entities' own business (a TempActive on
// them); each order shows its marker afresh. The battle manager finds this component on
// the entity "InteractionManager".
#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/data/field_values.h"
#include "engine/core/math.h"

namespace game {

class InteractionManager : public engine::Component {
public:
    engine::EntityRef _selectArrow;
    engine::Vec3 SelectArrowOffset;  // from the hero's position, world units
    engine::EntityRef _walkArrow;
    engine::Vec3 WalkArrowOffset;  // from the destination
    engine::EntityRef _attackArrow;
    engine::Vec3 AttackArrowOffset;  // from the enemy's position
    static const engine::FieldTable<InteractionManager> fields;

    // A dead (inactive) unit keeps the marker where it was.
    void SelectUnitInteraction(engine::EntityRef unit);
    void WalkInteraction(engine::Vec3 pos);
    void AttackUnitInteraction(engine::EntityRef unit);
    // For authored controls and animations: each hides its marker.
    void StopSelectUnitInteraction();
    void StopWalkInteraction();
    void StopAttackUnitInteraction();

private:
    // The marker, or null with an error line naming the missing `what`.
    engine::Entity* marker(engine::EntityRef arrow, const char* what) const;
    // Shows `arrow` at the unit's position plus `offset` and makes it the unit's child.
    void pin(engine::EntityRef arrow, const char* what, engine::Entity& unit, engine::Vec3 offset) const;
    void hide(engine::EntityRef arrow, const char* what) const;
    static void showAfresh(engine::Entity& arrow);
};

}  // namespace game
