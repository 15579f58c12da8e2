#pragma once
// The information panel of a hero card: the hero's name, rank, damage,
// health, speed, what the next step needs (the player level and the price of
// the next upgrade, or of buying) and the portrait. A line without a value
// for its hero is left out, never shown with a stand-in.
#include <string>

#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/data/field_values.h"

namespace game {

class CardInfoDisply : public engine::Component {
public:
    engine::EntityRef rankText, damageText, healthText, speedText, xpToUpgradeText, upgradeCostText;
    engine::EntityRef profileImage;  // carries a UI image
    engine::EntityRef nameText;
    // The rows of the next step: the player level it needs (with its
    // caption) and its price; and the line shown instead at the top level.
    engine::EntityRef upgradeRows, needsLevelRow, needsLevelCaption, topLevelLine;
    engine::EntityRef speedRow;

    // What the last rows tell: the next upgrade, the purchase, only a price
    // (a card without thresholds), or that the hero is at its top level.
    enum class NextStep { Upgrade, Buy, PriceOnly, TopLevel };

    // Numbers as a player reads them (menu_ui::number).
    void updateInfoPanel(int rank, float damage, float health, float speed, int xp, int cost,
                         const engine::PictureRef& sprite);
    void showName(std::string name);
    void showNextStep(NextStep step);
    void showSpeed(bool shown);

    static const engine::FieldTable<CardInfoDisply> fields;
};

}  // namespace game
