#pragma once
// Puts progress back to the starting values. The fields change now; they
// reach the store through the game status's destroy hook at the next scene
// change.
#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/data/field_values.h"
#include "progress/game_status.h"

namespace game {

class ResetGameStatus : public engine::Component {
public:
    engine::EntityRef gas;       // the scene's game status entity
    engine::Ref<GameStatus> gs;  // taken from `gas` in the start hook

    void onStart() override;

    // Reset with 400 coins, then load "OpeningScene" (true) or "HomeMenu" (false).
    void ResetGameStatusData(bool button);
    // Reset with 200 coins, staying in the scene (the first run's path).
    void ResetGameStatusDataOpenScene();

    static const engine::FieldTable<ResetGameStatus> fields;

private:
    void reset(int coins);
};

}  // namespace game
