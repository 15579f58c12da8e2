#pragma once
// One slot of the deck, a child of the deck panel with its hub. It shows
// the hero of deck position `cardNumber` - 1 at its saved level; tapped
// during a deck change it takes the offered hero, and the hero it held
// leaves the deck.
#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/data/field_values.h"

namespace engine {
class UIImage;
}

namespace game {

class ChangeHero;
class GameStatus;

class ChosenHeroCard : public engine::Component {
public:
    int heroId = 0;
    int level = 0;
    int familyId = 1;
    int cardNumber = 1;  // the slot: 1, 2 or 3
    engine::Ref<engine::UIImage> profileImage, familyImage;
    engine::EntityRef levelDisplay;  // "Level {level}"
    engine::EntityRef imageOutline;  // shown while a deck change waits for a slot
    engine::Ref<GameStatus> gs;
    engine::Ref<ChangeHero> cm;

    void onStart() override;
    void onDestroy() override;

    void onClick();  // bound to the slot's control
    void startChangeOutline(bool needOutline);
    void cardWasUpgraded(int id, int newLevel);
    void LoadChosenHeroCard(int id);
    void updateLevelDisplay(int newLevel);

    static const engine::FieldTable<ChosenHeroCard> fields;

private:
    // The deck position of this slot, or none for a slot number out of 1..3.
    int* deckEntry() const;
};

}  // namespace game
