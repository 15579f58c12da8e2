#include "tutorials/hero_card_tutorial.h"

#include <string>

#include "engine/core/entity.h"
#include "engine/ui/ui_image.h"
#include "foundation/hero_data_manage.h"
#include "progress/card_info_disply.h"
#include "progress/menu_ui.h"

namespace game {

const HeroCardTutorial::FixedValues& HeroCardTutorial::valuesFor(int heroId) {
    static const FixedValues knight{1, 5, 4, 1, 200, cardStatus::inUse, upgradeStatus::ready};
    static const FixedValues mage{1, 3, 6, 1, 300, cardStatus::inUse, upgradeStatus::notReady};
    static const FixedValues other{1, 6, 2, 2, 400, cardStatus::opened, upgradeStatus::notReady};
    return heroId == 0 ? knight : heroId == 1 ? mage : other;
}

// No level text, portrait or family icon: they stay as authored.
void HeroCardTutorial::loadHeroData(int id) {
    const FixedValues& fixed = valuesFor(id);
    level = fixed.level;
    menu_ui::setText(nameText, heroName());
    menu_ui::setText(healthText, menu_ui::number(fixed.health));
    menu_ui::setText(damageText, menu_ui::number(fixed.damage));
    familyId = fixed.familyId;
    upgradeCost = fixed.upgradeCost;
    setCardStat(fixed.card);
    setUpgradeStat(fixed.upgrade);
    if (upgradeStat == upgradeStatus::ready) upgradeButtonUpdate();
}

std::string HeroCardTutorial::heroName() const {
    auto* manage = entity().getComponent<HeroDataManage>();
    std::shared_ptr<HeroData> data = manage ? manage->GetData() : nullptr;
    return data ? data->getHeroName() : "";
}

bool HeroCardTutorial::pay() {
    if (!coinsReachPrice()) return false;
    level += 1;
    menu_ui::setText(levelText, std::to_string(level));
    menu_ui::setText(levelDisplay, "Level " + std::to_string(level));
    return true;
}

void HeroCardTutorial::infoPressed() {
    menu_ui::setShown(infoP, true);
    auto* info = engine::componentOf<CardInfoDisply>(infoP);
    if (!info) return;
    const FixedValues& fixed = valuesFor(heroId);
    engine::UIImage* portrait = profileImage.get();
    info->updateInfoPanel(level, fixed.damage, fixed.health, 0, 0, upgradeCost,
                          portrait ? portrait->picture : engine::PictureRef{});
    info->showName(heroName());
    info->showSpeed(false);
    info->showNextStep(CardInfoDisply::NextStep::PriceOnly);
}

}  // namespace game
