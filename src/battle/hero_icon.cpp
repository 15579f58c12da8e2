/*
 * Keeps an icon's colour in step with one hero and passes taps on. setHero starts the cycle by
 * subscribing to the hero's death. From then on the two handlers hand over to each other, each
 * dropping its own subscription and adding the other's, so one of the two is in place at a time.
 * setHero and onDestroy both go through forget to leave the cycle. Colours are read from the
 * world's UIData at each change and not kept here.
 */
#include "battle/hero_icon.h"

#include <fmt/format.h>

#include "battle/ui_data.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "engine/ui/ui_image.h"
#include "units/health.h"
#include "units/hero_unit.h"

namespace game {

using engine::componentOf;
using engine::Search;

// The strings are the names by which authored data, such as a button's onClick, calls these
// methods, so a renamed string breaks the data that uses it.
const engine::FieldTable<HeroIcon> HeroIcon::fields{
    engine::operation("OnHeroIconClick", &HeroIcon::OnHeroIconClick),
    engine::operation("setIconToSelectedColor", &HeroIcon::setIconToSelectedColor),
    engine::operation("setIconToRegularColor", &HeroIcon::setIconToRegularColor),
    engine::operation("setIconToUnavailableColor", &HeroIcon::setIconToUnavailableColor)};

namespace {
// Null after the error line, in which case the callers leave the icon's colour as it is.
const UIData* colours(engine::World& world) {
    const UIData* inUse = UIData::instance(world);
    if (!inUse) engine::logError("HeroIcon: no UIData registered for the icon colours");
    return inUse;
}
}  // namespace

void HeroIcon::OnHeroIconClick() {
    engine::Entity* hero = _hero.get();
    // A dead hero is inactive while it waits to return, so a tap on its icon raises nothing.
    if (hero && hero->activeInHierarchy()) ActiveOnClick.raise(_hero);
}

void HeroIcon::setIconSprite(engine::PictureRef sprite) {
    if (engine::UIImage* portrait = portraitImage()) portrait->setPicture(std::move(sprite));
    else engine::logError(fmt::format("HeroIcon: '{}' has no portrait image on its first child", entity().name()));
}

void HeroIcon::setIconToSelectedColor() {
    if (const UIData* c = colours(world())) setColor(c->getSelectedHeroIconColor());
}

void HeroIcon::setIconToRegularColor() {
    if (const UIData* c = colours(world())) setColor(c->getHeroIconColor());
}

void HeroIcon::setIconToUnavailableColor() {
    if (const UIData* c = colours(world())) setColor(c->getHeroNotAvailableIconColor());
}

void HeroIcon::setHero(engine::EntityRef newHero) {
    // Must come before `_hero` is replaced, or the old hero's death would still grey this icon. It
    // also keeps a second call with the same hero from subscribing twice.
    forget(_hero);
    _hero = newHero;
    // An empty `newHero` finds no Health and logs nothing, which makes it the quiet way to unbind.
    // The colour is not touched here.
    if (Health* health = componentOf<Health>(newHero, Search::InChildren))
        health->OnDeath.subscribe(this, &HeroIcon::OnHeroNotAvailiable);
    else if (newHero) engine::logError(fmt::format("HeroIcon: '{}' has no Health to watch", newHero->name()));
}

void HeroIcon::onDestroy() { forget(_hero); }

void HeroIcon::setColor(engine::Color color) {
    if (auto* image = entity().getComponent<engine::UIImage>()) image->setColor(color);
    else engine::logError(fmt::format("HeroIcon: '{}' has no image to colour", entity().name()));
}

void HeroIcon::OnHeroNotAvailiable(engine::EntityRef hero) {
    setIconToUnavailableColor();
    if (Health* health = componentOf<Health>(hero, Search::InChildren))
        health->OnDeath.unsubscribe(this, &HeroIcon::OnHeroNotAvailiable);
    // Death is watched on the Health, the return on the HeroUnit of the hero entity itself.
    if (HeroUnit* unit = componentOf<HeroUnit>(hero)) unit->OnRespawn.subscribe(this, &HeroIcon::OnHeroAvailiable);
}

void HeroIcon::OnHeroAvailiable(engine::EntityRef hero) {
    setIconToRegularColor();
    if (Health* health = componentOf<Health>(hero, Search::InChildren))
        health->OnDeath.subscribe(this, &HeroIcon::OnHeroNotAvailiable);
    if (HeroUnit* unit = componentOf<HeroUnit>(hero)) unit->OnRespawn.unsubscribe(this, &HeroIcon::OnHeroAvailiable);
}

// The icon does not record whether its hero is alive or dead, so both subscriptions are removed
// whichever is in place.
void HeroIcon::forget(engine::EntityRef hero) {
    if (Health* health = componentOf<Health>(hero, Search::InChildren))
        health->OnDeath.unsubscribe(this, &HeroIcon::OnHeroNotAvailiable);
    if (HeroUnit* unit = componentOf<HeroUnit>(hero)) unit->OnRespawn.unsubscribe(this, &HeroIcon::OnHeroAvailiable);
}

// Only the first child that still exists counts. With children [gone, A, B] the result is A's
// image, or null if A has none, and B is not tried.
engine::UIImage* HeroIcon::portraitImage() const {
    for (const engine::EntityRef& child : entity().children())
        if (engine::Entity* first = child.get()) return first->getComponent<engine::UIImage>();
    return nullptr;
}

}  // namespace game
