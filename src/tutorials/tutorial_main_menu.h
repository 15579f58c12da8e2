#pragma once
// The menu tutorial on the tutorial collection screen: three arrows, one
// after the other, lead the player through a card's controls; the fourth
// part shows the go and back controls, marks the menu tutorial finished
// ("FinishedMenuTutorial" = 1) and opens the real collection, which is also
// where the scene sends a player who has done it before. Each part runs once.
#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/data/field_values.h"

namespace game {

class Tutorial_MainMenu : public engine::Component {
public:
    void onStart() override;

    // Bound to the controls of the scene.
    void ActivePart2();
    void ActivePart3();
    void ActivePart4();

    static const engine::FieldTable<Tutorial_MainMenu> fields;

private:
    engine::EntityRef arrow1, arrow2, arrow3;
    engine::EntityRef _GoButton, _BackMenu;
    bool isFirstTime2 = true;
    bool isFirstTime3 = true;
    bool isFirstTime4 = true;
};

}  // namespace game
