#include "tutorials/hero_card_tutorial.h"

#include <algorithm>
#include <string>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/strings.h"
#include "engine/ui/ui_image.h"
#include "foundation/hero_data_manage.h"
#include "progress/card_info_disply.h"
#include "progress/menu_ui.h"

namespace game {

// The rows are static, so the returned reference stays valid for as long as callers hold it.
const HeroCardTutorial::FixedValues& HeroCardTutorial::valuesFor(int heroId) {
    static const FixedValues knight{1, 5, 4, 1, 200, cardStatus::inUse, upgradeStatus::ready};
    static const FixedValues mage{1, 3, 6, 1, 300, cardStatus::inUse, upgradeStatus::notReady};
    static const FixedValues other{1, 6, 2, 2, 400, cardStatus::opened, upgradeStatus::notReady};
    return heroId == 0 ? knight : heroId == 1 ? mage : other;
}

// No level text, portrait or family icon: they stay as authored.
void HeroCardTutorial::loadHeroData(int id) {
    const FixedValues& fixed = valuesFor(id);
    // A refresh of the screen after this card's upgrade keeps the level it reached.
    level = std::max(level, fixed.level);
    menu_ui::setText(nameText, heroName());
    menu_ui::setNumber(healthText, fixed.health);
    menu_ui::setNumber(damageText, fixed.damage);
    familyId = fixed.familyId;
    upgradeCost = fixed.upgradeCost;
    setCardStat(fixed.card);
    setUpgradeStat(fixed.upgrade);
    if (upgradeStat == upgradeStatus::ready) upgradeButtonUpdate();
}

std::shared_ptr<HeroData> HeroCardTutorial::namingData() const {
    auto* manage = entity().getComponent<HeroDataManage>();
    return manage ? manage->GetData() : nullptr;
}

std::string HeroCardTutorial::heroName() const {
    std::shared_ptr<HeroData> data = namingData();
    return data ? data->getHeroName() : "";
}

std::string HeroCardTutorial::englishName() const {
    engine::Strings* strings = engine::Strings::of(world());
    return strings ? strings->resolveIn("en", heroName()) : heroName();
}

// Paid and saved as in the real collection, at the card's fixed price. A
// player replaying the tutorials with the progress kept may come here with
// the hero at its last level: it is not raised past it.
bool HeroCardTutorial::pay() {
    std::shared_ptr<HeroData> data = namingData();
    if (data && data->isMaxLevel()) {
        engine::logMessage("cant upgrade: " + englishName() + " is at the last level");
        return false;
    }
    return payFromProgress();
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
