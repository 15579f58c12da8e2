#pragma once
// The end of the battle tutorial: the first part of a hero (a child of an
// entity tagged "HeroUnit", such as its hit area) to enter this trigger area
// hides `part3` and marks the battle tutorial finished in the store
// ("FinishedTutorial" = 1). It changes no scene.
#include "engine/core/component.h"
#include "engine/physics/physics_listener.h"
#include "engine/core/entity_ref.h"
#include "engine/data/field_values.h"

namespace game {

class LevelFinisher : public engine::Component, public engine::PhysicsListener {
public:
    void onTriggerEnter(engine::Collider& other) override;

    static const engine::FieldTable<LevelFinisher> fields;

private:
    engine::EntityRef part3;
};

}  // namespace game
