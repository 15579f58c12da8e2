#pragma once
// The home menu's board: coins, experience toward the next player level and
// the player level. Each refresh applies the level-up check (one level at
// most) and marks the tutorial path as taken; QuitGame ends the application.
#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/data/field_values.h"

namespace game {

class GameStatus;

class MainMenu : public engine::Component {
public:
    engine::EntityRef gsObject;  // the scene's game status entity
    engine::EntityRef coinsText, xpText, xpLevelText;
    // The values of the last refresh.
    int xpLevel = 0;
    float currXp = 0;
    float xpToNextLevel = 0;

    void onStart() override;
    void onDestroy() override;

    // The argument is not used: the signature of the status's loaded event.
    void UpdateBoard(bool needToUpdate);
    void QuitGame();

    static const engine::FieldTable<MainMenu> fields;

private:
    GameStatus* status() const;
};

}  // namespace game
