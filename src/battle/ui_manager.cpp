/*
 * Fills the HUD's row of hero icons and keeps their colours in step with the selection.
 * SetHeroesIcons pairs icon slots with heroes by index and records each pairing in `bindings_`,
 * which later lets the subscriptions be taken back. Selecting a hero unit and tapping its icon
 * both lead to SetSelectColor, which recolours the whole row.
 */
#include "battle/ui_manager.h"

#include <fmt/format.h>

#include "battle/hero_icon.h"
#include "battle/ui_data.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "units/hero_unit.h"

namespace game {

using engine::componentOf;

const engine::FieldTable<UIManager> UIManager::fields{engine::field("heoresIcons", &UIManager::heoresIcons),
                                                      engine::field("uiData", &UIManager::uiData)};

void UIManager::onCreate() {
    // Only the first entry is tested: if it is empty the whole authored list is replaced by the
    // entities tagged "HeroIcon".
    if (heoresIcons.empty() || !heoresIcons.front()) {
        heoresIcons.clear();
        for (engine::Entity* icon : world().findAllWithTag("HeroIcon")) heoresIcons.push_back(icon->ref());
    }
    // The authored colours are a fallback; a set already registered in this world stays in use.
    if (!UIData::instance(world()) && uiData) UIData::setInstance(world(), uiData);
}

// `bindings_` is empty until SetHeroesIcons has run, so destroying the manager before that unbinds
// nothing.
void UIManager::onDestroy() {
    for (size_t slot = 0; slot < bindings_.size(); ++slot)
        unbindIcon(componentOf<HeroIcon>(heoresIcons[slot]), bindings_[slot]);
}

void UIManager::SetHeroesIcons(const std::vector<engine::EntityRef>& heroes, const IconClick& onIconClick,
                               engine::EntityRef selectedHero) {
    bindings_.resize(heoresIcons.size());
    for (size_t slot = 0; slot < heoresIcons.size(); ++slot) {
        HeroIcon* icon = componentOf<HeroIcon>(heoresIcons[slot]);
        // The old pairing is undone before a new one is made; otherwise a second call would leave
        // subscriptions to the previous heroes and click handler behind.
        unbindIcon(icon, bindings_[slot]);
        if (!icon) {
            engine::logError(fmt::format("UIManager: hero icon {} has no HeroIcon", slot));
            continue;
        }
        // With three icons and two heroes, slots 0 and 1 are bound and slot 2 is hidden. An empty
        // reference within `heroes` hides its slot as well.
        if (slot < heroes.size() && heroes[slot]) {
            bindIcon(*icon, bindings_[slot], heroes[slot], onIconClick);
            if (selectedHero && selectedHero == heroes[slot]) icon->setIconToSelectedColor();
            else icon->setIconToRegularColor();
        } else {
            icon->entity().setActive(false);
        }
    }
}

void UIManager::bindIcon(HeroIcon& icon, Binding& binding, engine::EntityRef hero, const IconClick& onIconClick) {
    // An earlier call may have hidden this icon for want of a hero.
    icon.entity().setActive(true);
    if (HeroUnit* unit = componentOf<HeroUnit>(hero)) {
        icon.setIconSprite(unit->getImage());
        unit->OnUnitSelect.subscribe(this, &UIManager::SetSelectColor);
    } else {
        engine::logError(fmt::format("UIManager: '{}' is no HeroUnit", hero->name()));
    }
    icon.setHero(hero);
    binding.hero = hero;
    // The battle manager hears the tap before the row is recoloured.
    if (onIconClick) binding.click = icon.ActiveOnClick.subscribe(onIconClick);
    icon.ActiveOnClick.subscribe(this, &UIManager::SetSelectColor);
}

// The unit is found through `binding.hero`, so that is cleared last. This also works without an
// icon: the unit's subscription is still dropped.
void UIManager::unbindIcon(HeroIcon* icon, Binding& binding) {
    if (HeroUnit* unit = componentOf<HeroUnit>(binding.hero))
        unit->OnUnitSelect.unsubscribe(this, &UIManager::SetSelectColor);
    if (icon) {
        icon->ActiveOnClick.unsubscribe(this, &UIManager::SetSelectColor);
        icon->setHero({});
    }
    binding.hero = {};
    binding.click.disconnect();
}

void UIManager::SetSelectColor(engine::EntityRef selectedHero) {
    for (const engine::EntityRef& ref : heoresIcons) {
        HeroIcon* icon = componentOf<HeroIcon>(ref);
        if (!icon || !icon->enabled()) continue;
        engine::EntityRef hero = icon->getHero();
        // The selected hero is tested first, so it gets the selected colour even while inactive.
        // An icon without a hero fails both tests and looks unavailable, also when `selectedHero`
        // is empty.
        if (hero && hero == selectedHero) icon->setIconToSelectedColor();
        else if (hero && hero->activeInHierarchy()) icon->setIconToRegularColor();
        else icon->setIconToUnavailableColor();
    }
}

}  // namespace game
