#pragma once
// The card of the tutorial collection: a HeroCard with fixed values instead
// of hero data, operation by operation the same otherwise. Hero 0 is in the
// deck and ready to upgrade for 200, hero 1 in the deck, any other owned;
// all at level 1. A purchase or upgrade here is a real one at the card's
// fixed price: the coins are checked, the hero's level, the coins and the
// player level change and are saved at once, as in the real collection; the
// card's upgrade state stays as the table has it. The hero's name is the
// one thing read from its hero data (and whether the hero is at its last
// level); the information panel shows the card's fixed values and leaves
// out the lines it has none for (speed, the player level of an upgrade).
// No sound plays for an upgrade.
#include <memory>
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
    std::shared_ptr<HeroData> namingData() const;
    std::string heroName() const;  // a key of the string tables, as the data names it
    std::string englishName() const;  // for the log
};

}  // namespace game
