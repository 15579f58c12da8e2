#pragma once
// A step that completes when one authored entity (HitTransform, a hero)
// enters the step's 2D trigger area: it logs "Trigger with {name}", hides its
// bubble and its hidden object and reports completion. Other colliders only
// log "Tag Doesn't match" while it waits. The flag starts set, so the step
// does its own part also when the hero arrives before the step is current.
// Every entry after that loads "Tutorial2" 3 s later.
#include "tutorials/tutorial.h"
#include "engine/physics/physics_listener.h"

namespace game {

class Tutorial_Trigger : public Tutorial, public engine::PhysicsListener {
public:
    void CheckIfHappening() override;
    void onTriggerEnter(engine::Collider& other) override;

    static const engine::FieldTable<Tutorial_Trigger> fields;

private:
    bool m_IsCurrentTutorial = true;
    engine::EntityRef m_HiddenObject;  // shown while the step is current: where to go
    engine::EntityRef HitTransform;    // the entity that completes the step
};

}  // namespace game
