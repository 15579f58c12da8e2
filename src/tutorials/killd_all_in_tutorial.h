#pragma once
// A kill-all tutorial: when its three targets are dead it marks the tutorial
// path taken in the scene's game status, shows its end panel and returns to
// "HomeMenu" 2 s later, once.
#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/core/routine.h"
#include "engine/data/field_values.h"

namespace game {

class GameStatus;

class killdAllInTutorial : public engine::Component {
public:
    static constexpr double kReturnAfter = 2;  // seconds of game time

    void onStart() override;
    void onFrame() override;

    // Death listener of each target.
    void onDeath(engine::EntityRef go);

    int targetsLeft() const { return toKill; }

    static const engine::FieldTable<killdAllInTutorial> fields;

private:
    engine::Routine returnHome();

    engine::EntityRef gas;  // the game status entity
    engine::Ref<GameStatus> gs;
    engine::EntityRef carrot1, carrot2, carrot3;
    engine::EntityRef endTutorial2panel;
    int toKill = 3;
    bool ended_ = false;
};

}  // namespace game
