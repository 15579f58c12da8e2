#pragma once
// A step that completes when one authored entity (HitTransform, the hero
// sent to attack) enters the step's 3D trigger volume while the step is
// current. It shows nothing of its own.
#include "tutorials/tutorial.h"
#include "engine/physics/physics_listener.h"

namespace game {

class Tutorial_Attack : public Tutorial, public engine::PhysicsListener {
public:
    bool IsCurrentTutorial() const { return isCurrentTutorial_; }

    void CheckIfHappening() override;
    void onTrigger3DEnter(engine::Collider& other) override;

    static const engine::FieldTable<Tutorial_Attack> fields;

private:
    bool isCurrentTutorial_ = false;
    engine::EntityRef HitTransform;
};

}  // namespace game
