#pragma once
// A sensing area that reports entities of one tag entering and leaving it.
#include <string_view>

#include "engine/core/component.h"
#include "engine/physics/physics_listener.h"
#include "engine/core/entity_ref.h"
#include "engine/core/event.h"

namespace game {

class TagScanner : public engine::Component, public engine::PhysicsListener {
public:
    engine::Event<engine::EntityRef> OnObjEnter;
    engine::Event<engine::EntityRef> OnObjExit;

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerLeave(engine::Collider& other) override;

protected:
    explicit TagScanner(std::string_view tag) : tag_(tag) {}

private:
    std::string_view tag_;
};

// Reports heroes.
class EnemyScanner final : public TagScanner {
public:
    EnemyScanner() : TagScanner("HeroUnit") {}
};

// Reports enemy units.
class HeroScanner final : public TagScanner {
public:
    HeroScanner() : TagScanner("EnemyUnit") {}
};

}  // namespace game
