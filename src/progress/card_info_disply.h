#pragma once
// The information panel of a hero card: rank, damage, health, speed, the
// player level the next upgrade needs and its price, and the portrait.
#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/data/fields.h"

namespace game {

class CardInfoDisply : public engine::Component {
public:
    engine::EntityRef rankText, damageText, healthText, speedText, xpToUpgradeText, upgradeCostText;
    engine::EntityRef profileImage;  // carries a UI image
    // Shown or hidden with the price: the captions of the last two values.
    engine::EntityRef upgradeRows;

    // Floats in their shortest general form (3 for 3.0).
    void updateInfoPanel(int rank, float damage, float health, float speed, int xp, int cost,
                         const engine::PictureRef& sprite);
    // A hero at its last level has no next price to show.
    void showPrice(bool shown);

    static const engine::FieldTable<CardInfoDisply> fields;
};

}  // namespace game
