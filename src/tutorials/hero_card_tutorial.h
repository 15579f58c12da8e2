#pragma once
// The card of the tutorial collection: a HeroCard with fixed values instead
// of hero data, operation by operation the same otherwise. Hero 0 is in the
// deck and ready to upgrade for 200, hero 1 in the deck, any other owned;
// all at level 1. A purchase or upgrade here is a practice run: the coins are
// checked and the card shows the next level, but the player's progress stays
// as it was. The hero's name is the one thing read from its hero data; the
// information panel shows the card's fixed values and leaves out the lines
// it has none for (speed, the player level of an upgrade). No sound plays
// for an upgrade.
#include <string>

#include "progress/hero_card.h"

namespace game {

class HeroCardTutorial : public HeroCard {
public:
    void infoPressed() override;

protected:
    void loadHeroData(int id) override;
    bool pay() override;
    void playUpgradeSound() override {}

private:
    struct FixedValues {
        int level;
        float health;
        float damage;
        int familyId;
        int upgradeCost;
        cardStatus card;
        upgradeStatus upgrade;
    };
    static const FixedValues& valuesFor(int heroId);
    std::string heroName() const;
};

}  // namespace game
