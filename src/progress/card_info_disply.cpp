/*
 * Fills the information panel from values the caller hands over; it keeps no state and looks
 * nothing up. The numbers and portrait, the name, the next step's rows and the speed row are set
 * by separate calls, so a caller showing another hero has to renew each part that differs.
 */
#include "progress/card_info_disply.h"

#include "engine/data/fields.h"
#include <string>

#include "engine/ui/ui_image.h"
#include "progress/menu_ui.h"

namespace game {

using menu_ui::setShown;
using menu_ui::setText;

const engine::FieldTable<CardInfoDisply> CardInfoDisply::fields{
    engine::field("rankText", &CardInfoDisply::rankText),
    engine::field("damageText", &CardInfoDisply::damageText),
    engine::field("healthText", &CardInfoDisply::healthText),
    engine::field("speedText", &CardInfoDisply::speedText),
    engine::field("xpToUpgradeText", &CardInfoDisply::xpToUpgradeText),
    engine::field("upgradeCostText", &CardInfoDisply::upgradeCostText),
    engine::field("profileImage", &CardInfoDisply::profileImage),
    engine::field("nameText", &CardInfoDisply::nameText),
    engine::field("upgradeRows", &CardInfoDisply::upgradeRows),
    engine::field("needsLevelRow", &CardInfoDisply::needsLevelRow),
    engine::field("needsLevelCaption", &CardInfoDisply::needsLevelCaption),
    engine::field("topLevelLine", &CardInfoDisply::topLevelLine),
    engine::field("speedRow", &CardInfoDisply::speedRow),
};

// Writes values only and leaves the visibility of rows alone: a speed is written even while
// showSpeed(false) hides its row.
void CardInfoDisply::updateInfoPanel(int rank, float damage, float health, float speed, int xp, int cost,
                                     const engine::PictureRef& sprite) {
    setText(rankText, std::to_string(rank));
    menu_ui::setNumber(damageText, damage);
    menu_ui::setNumber(healthText, health);
    menu_ui::setNumber(speedText, speed);
    setText(xpToUpgradeText, std::to_string(xp));
    setText(upgradeCostText, std::to_string(cost));
    if (engine::UIImage* image = menu_ui::imageOf(profileImage)) image->setPicture(sprite);
}

void CardInfoDisply::showName(std::string name) { setText(nameText, std::move(name)); }

// Upgrade and Buy show the rows with the level requirement, PriceOnly shows them without it, and
// TopLevel swaps them for the single line.
void CardInfoDisply::showNextStep(NextStep step) {
    setShown(upgradeRows, step != NextStep::TopLevel);
    setShown(topLevelLine, step == NextStep::TopLevel);
    setShown(needsLevelRow, step == NextStep::Upgrade || step == NextStep::Buy);
    // Steps other than Buy get the upgrade caption, which goes unseen where the row was just
    // hidden.
    setText(needsLevelCaption, step == NextStep::Buy ? "@card.buy_at_player_level" : "@card.next_at_player_level");
}

void CardInfoDisply::showSpeed(bool shown) { setShown(speedRow, shown); }

}  // namespace game
