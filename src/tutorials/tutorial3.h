#pragma once
// The third tutorial: a battle in three parts. It stops a moment after the
// start and waits for a tap on the icon "HeroIcon 2" (part 1), then lets the
// battle run (part 2); the first hero to enter this entity's trigger area, or
// anything entering one of the Tutorial3_Part3_Activator areas below it,
// removes the blocker and opens part 3. A player who has finished the battle
// tutorial is sent on at once: to "TutorialHomeMenu" while the menu tutorial
// is still to do, else to "HomeMenu".
#include "engine/core/component.h"
#include "engine/physics/physics_listener.h"
#include "engine/core/entity_ref.h"
#include "engine/core/routine.h"
#include "engine/data/field_values.h"

namespace game {

class HeroIcon;

class Tutorial3 : public engine::Component, public engine::PhysicsListener {
public:
    static constexpr double kPauseAfter = 0.2;  // seconds of game time before the battle stops

    void onStart() override;
    void onTriggerEnter(engine::Collider& other) override;

    // The icon's click callback.
    void loadPart2(engine::EntityRef unit);
    void loadPart3();

    static const engine::FieldTable<Tutorial3> fields;

private:
    void sendOnIfFinished();
    void forgetTheIcon();
    engine::Routine stopTheBattle();

    engine::EntityRef _Part1, _Part2, _Part3;
    engine::EntityRef _UIPart1, _UIPart2, _UIPart3;
    engine::EntityRef _Blocker;  // closes the way to part 3
    bool isFirstTimeLoatPart3 = true;
    engine::Ref<HeroIcon> icon_;  // "HeroIcon 2", while part 1 waits for its tap
};

}  // namespace game
