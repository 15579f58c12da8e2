#pragma once
// A button that records a level's stars itself and goes back to the home
// menu. `levelnum` counts from 0, straight into the per-level arrays.
// backToMenu(true) erases the level's result: no player-facing control
// should call it with true.
#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/data/field_values.h"

namespace game {

class GameStatus;

class buttonCheck : public engine::Component {
public:
    int levelnum = 0;     // position in the per-level arrays, from 0
    engine::EntityRef gs;  // carries the scene's GameStatus

    // Marks the level won with `numOfStars`, keeping a better earlier record.
    void FinishedStars(int numOfStars);
    // With `fromButton`, first clears the level's stars and won flag.
    void backToMenu(bool fromButton);

    static const engine::FieldTable<buttonCheck> fields;

private:
    // The game status when `levelnum` has a place in it, else null (logged).
    GameStatus* levelStatus() const;
};

}  // namespace game
