#pragma once
// Feeds the unit's animator with what the unit does: "IsMoving" from the
// start of a walk to its end, "Direction" from the rotator's facing (0 down,
// 1 right, 2 up, 3 left) every frame, and the trigger "Attack" at each shot
// of a unit that has an attack animation. It takes no part in decisions.
#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/data/field_values.h"
#include "engine/core/math.h"

namespace engine {
class Animator;
}

namespace game {

class Movment2D;
class Skill;

class HeroAnimationManager : public engine::Component {
public:
    // The four ranges of the rotator's angle about z (degrees, any turn).
    static int directionOf(float rotatorDegrees);

    void onStart() override;
    void onFrame() override;
    void onDestroy() override;

    static const engine::FieldTable<HeroAnimationManager> fields;

private:
    void Moving();
    void FinishedMoving();
    void Attacking(engine::EntityRef unit, engine::Vec3 direction);
    void setDirection();
    bool animatorHasParameters() const;

    engine::Ref<engine::Animator> animator;
    engine::EntityRef _rotator;
    engine::Ref<Movment2D> _movment2d;
    engine::Ref<Skill> _skill;
    bool _isSupportAttackAnimation = false;  // authored: the unit has an attack animation
};

}  // namespace game
