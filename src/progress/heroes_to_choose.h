#pragma once
// The collection screen's controller (tagged "HerosToChooseScript"): the bar
// with coins, experience and player level, closing the cards' menus, the go
// control that starts the chosen level with the deck, and the way back.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/data/field_values.h"

namespace game {

class GameStatus;

class heroesToChoose : public engine::Component {
public:
    static constexpr int kLevelBuildIndexOffset = 7;  // level n is at build index n + 7

    engine::EntityRef gs;
    std::vector<engine::EntityRef> cards;  // tagged "GeneralHeroCard", found at start
    engine::EntityRef coinsText, xpText, xpLevelText;
    engine::EntityRef goButton;  // shown only when the screen was opened for a level
    // The values last shown on the bar.
    int coins = 0;
    float currXp = 0;
    int xpLevel = 0;

    // Registered to start before the cards, right after the game status.
    void onStart() override;

    void GoToLevel();
    void backToMainMenu();
    void onClick();  // closes every open menu
    void closeAllMenus(int heroId);
    void updateBars();
    void updateCardsdisplay();

    static const engine::FieldTable<heroesToChoose> fields;

private:
    GameStatus* status() const;
    template <typename F>
    void forEachCard(F&& f) const;
};

}  // namespace game
