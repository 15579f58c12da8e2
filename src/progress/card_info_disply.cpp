/*
 * Writes the values it is handed into the texts and the portrait of the hero panel. The component
 * keeps no copy of them, so a changed level or price shows only after another updateInfoPanel
 * call. showPrice works apart from that: it switches upgradeRows and leaves the texts as they are.
 */
#include "progress/card_info_disply.h"

#include <string>

#include "engine/ui/ui_image.h"
#include "progress/menu_ui.h"

namespace game {

const engine::FieldTable<CardInfoDisply> CardInfoDisply::fields{
    engine::field("rankText", &CardInfoDisply::rankText),
    engine::field("damageText", &CardInfoDisply::damageText),
    engine::field("healthText", &CardInfoDisply::healthText),
    engine::field("speedText", &CardInfoDisply::speedText),
    engine::field("xpToUpgradeText", &CardInfoDisply::xpToUpgradeText),
    engine::field("upgradeCostText", &CardInfoDisply::upgradeCostText),
    engine::field("profileImage", &CardInfoDisply::profileImage),
    engine::field("upgradeRows", &CardInfoDisply::upgradeRows),
};

void CardInfoDisply::updateInfoPanel(int rank, float damage, float health, float speed, int xp, int cost,
                                     const engine::PictureRef& sprite) {
    menu_ui::setText(rankText, std::to_string(rank));
    // Floats go through number because std::to_string would write 3.0 as "3.000000"; the integers
    // need no such care.
    menu_ui::setText(damageText, menu_ui::number(damage));
    menu_ui::setText(healthText, menu_ui::number(health));
    menu_ui::setText(speedText, menu_ui::number(speed));
    menu_ui::setText(xpToUpgradeText, std::to_string(xp));
    menu_ui::setText(upgradeCostText, std::to_string(cost));
    // Without an image only the portrait is skipped; the texts above are already written.
    if (engine::UIImage* image = menu_ui::imageOf(profileImage)) image->setPicture(sprite);
}

void CardInfoDisply::showPrice(bool shown) { menu_ui::setShown(upgradeRows, shown); }

}  // namespace game
