#pragma once
// A melee unit's lunge: at each shot of the Skill on its entity the unit
// moves along the direction to its fire point for a quarter of the skill's
// cooldown and back for another quarter, one physics step at a time, and
// then stands exactly where it started. A unit deactivated on the way keeps
// the place it had reached.
#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/data/field_values.h"
#include "engine/core/math.h"

namespace game {

class Skill;

class MoveForwardAndBack : public engine::Component {
public:
    // Subscribed to the skill's OnAttack: the unit and the direction from it
    // to its fire point.
    void MoveUnitForwardAndBack(engine::EntityRef unit, engine::Vec3 direction);

    // Registered to start after the skill, so that it reads the cooldown of
    // the hero data rather than the authored one.
    void onStart() override;
    void onDestroy() override;

    static const engine::FieldTable<MoveForwardAndBack> fields;

private:
    engine::Routine lunge(engine::EntityRef unit, engine::Vec3 direction);

    double duration = 1;           // seconds, out and back; half the skill's cooldown from the start hook
    double timeMovmentStart = 0;   // game clock at the last lunge
    engine::Vec3 originalPos;      // where the unit stood before it
    float speed = 1;
    engine::Ref<Skill> _skill;
};

}  // namespace game
