/*
 * Turns a hero's saved level and the player's coins and level into a card state, and runs the
 * card's menu, purchases, upgrades and offers to the deck from it. Loading derives cardStat and
 * upgradeStat, and the tap handlers read them to decide which buttons appear and what is allowed.
 * A payment changes the game status first, then the card recomputes itself, then the collection
 * screen refreshes its cards, because coins and player level are shared between them. Deck changes
 * go through the ChangeHero hub: onUse fills in the offer, and the hub's events bring back the
 * outcome.
 */
#include "progress/hero_card.h"

#include "engine/data/fields.h"
#include <string>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/prefs_store.h"
#include "engine/ui/ui_image.h"
#include "foundation/hero_data_manage.h"
#include "progress/card_info_disply.h"
#include "progress/change_hero.h"
#include "progress/disabled_look.h"
#include "progress/game_status.h"
#include "progress/hero_pictures.h"
#include "progress/heroes_to_choose.h"
#include "progress/menu_message.h"
#include "progress/menu_ui.h"
#include "sound/sound_manager.h"

namespace game {

using menu_ui::placeAtHeight;
using menu_ui::setShown;
using menu_ui::setText;

namespace {

constexpr engine::Color kNotOwnedTint{120 / 255.0f, 120 / 255.0f, 120 / 255.0f, 105 / 255.0f};
constexpr engine::Color kOwnedTint{1, 1, 1, 1};

// The hero data asset counts an upgrade as ready with 1, the card with 0.
int assetNumber(HeroCard::upgradeStatus stat) { return stat == HeroCard::upgradeStatus::ready ? 1 : 0; }

// A missing entity or component gives an empty reference, so users of the result test get() first.
template <typename T>
engine::Ref<T> tagged(engine::World& world, const char* tag) {
    engine::Entity* e = world.findWithTag(tag);
    return engine::refTo(e ? e->getComponent<T>() : nullptr);
}

}  // namespace

// gs, cm and htc are not listed here: the start hook finds them by tag.
const engine::FieldTable<HeroCard> HeroCard::fields{
    engine::field("heroId", &HeroCard::heroId),
    engine::field("upgradeB", &HeroCard::upgradeB),
    engine::field("buyB", &HeroCard::buyB),
    engine::field("useB", &HeroCard::useB),
    engine::field("infoB", &HeroCard::infoB),
    engine::field("infoP", &HeroCard::infoP),
    engine::field("upgradeBar", &HeroCard::upgradeBar),
    engine::field("levelDisplay", &HeroCard::levelDisplay),
    engine::field("levelText", &HeroCard::levelText),
    engine::field("damageText", &HeroCard::damageText),
    engine::field("healthText", &HeroCard::healthText),
    engine::field("nameText", &HeroCard::nameText),
    engine::field("upgradeButtonText", &HeroCard::upgradeButtonText),
    engine::field("buyButtonText", &HeroCard::buyButtonText),
    engine::field("imageOutline", &HeroCard::imageOutline),
    engine::field("maxLevelMark", &HeroCard::maxLevelMark),
    engine::field("profileImage", &HeroCard::profileImage),
    engine::field("familyImage", &HeroCard::familyImage),
    engine::field("menuShade", &HeroCard::menuShade),
    engine::field("underThirdPlace", &HeroCard::underThirdPlace),
    engine::operation("onClick", &HeroCard::onClick),
    engine::operation("onUse", &HeroCard::onUse),
    engine::operation("onUpgrade", &HeroCard::onUpgrade),
    engine::operation("BuyPressed", &HeroCard::BuyPressed),
    engine::operation("infoPressed", &HeroCard::infoPressed),
};

// The references are taken first because updateDisplay reads the progress through gs. The hub's
// events reach all subscribed cards, so the handlers that receive an id compare it with heroId.
void HeroCard::onStart() {
    engine::Entity* status = world().findWithTag("GameStatus");
    gs = status ? status->ref() : engine::EntityRef{};
    cm = tagged<ChangeHero>(world(), "ChosenHeroPanel");
    htc = tagged<heroesToChoose>(world(), "HerosToChooseScript");
    if (ChangeHero* hub = cm.get()) {
        hub->turnOffInUse.subscribe(this, &HeroCard::turnOffInUse);
        hub->finishChange.subscribe(this, &HeroCard::completeInUse);
        hub->inUseOutlineOn.subscribe(this, &HeroCard::turnOfOutline);
    }
    updateDisplay();
}

// Mirrors the subscriptions of the start hook, so that the hub keeps no handler of a destroyed
// card. A subscription added there needs its counterpart here.
void HeroCard::onDestroy() {
    if (ChangeHero* hub = cm.get()) {
        hub->turnOffInUse.unsubscribe(this, &HeroCard::turnOffInUse);
        hub->finishChange.unsubscribe(this, &HeroCard::completeInUse);
        hub->inUseOutlineOn.unsubscribe(this, &HeroCard::turnOfOutline);
    }
}

GameStatus* HeroCard::status() const {
    engine::Entity* holder = gs.get();
    return holder ? holder->getComponent<GameStatus>() : nullptr;
}

bool HeroCard::inDeck() const {
    GameStatus* s = status();
    return s && s->isInDeck(heroId);
}

// The asset receives the enum's own number, for example 3 for readyToBuy; only the upgrade state
// is renumbered.
void HeroCard::setCardStat(cardStatus stat) {
    cardStat = stat;
    if (heroData) heroData->setCardStatus(static_cast<int>(stat));
}

void HeroCard::setUpgradeStat(upgradeStatus stat) {
    upgradeStat = stat;
    if (heroData) heroData->setUpgradestatus(assetNumber(stat));
}

void HeroCard::tintPortrait(bool owned) {
    if (engine::UIImage* portrait = profileImage.get()) portrait->setColor(owned ? kOwnedTint : kNotOwnedTint);
}

// Without a game status, or without hero data, it logs and returns early, and cardStat and
// upgradeStat keep their former values. The deck is tested before the level, so a hero in the deck
// is inUse whatever its level. For a hero at level 0 that costs 5 stars, player level 4 gives
// locked and 5 gives readyToBuy.
void HeroCard::loadHeroData(int id) {
    GameStatus* s = status();
    if (!s) {
        engine::logError("HeroCard on " + entity().name() + ": no game status");
        return;
    }
    level = s->heroLevelOf(id);
    familyId = 1;
    setText(levelText, std::to_string(level));
    auto* manage = entity().getComponent<HeroDataManage>();
    heroData = manage ? manage->GetData() : nullptr;
    if (!heroData) {
        engine::logError("HeroCard on " + entity().name() + ": no hero data");
        return;
    }
    setText(nameText, heroData->getHeroName());
    menu_ui::setNumber(healthText, heroData->getMaxHealth());
    menu_ui::setNumber(damageText, heroData->getDamage());
    upgradeCost = heroData->getUpgradeCost();

    // From the saved progress, not from the asset's state: that one would
    // forget a hero bought before a restart and keep one a reset took away.
    if (s->isInDeck(id))
        setCardStat(cardStatus::inUse);
    else if (level > 0)
        setCardStat(cardStatus::opened);
    else
        setCardStat(s->xpLevel >= heroData->getStarsToBuy() ? cardStatus::readyToBuy : cardStatus::locked);
    // Needs the level and heroData taken above, and works from the player level rather than from
    // cardStat.
    decideUpgrade();

    if (engine::UIImage* portrait = profileImage.get()) portrait->setPicture(heroPortrait(*s, id));
    if (engine::UIImage* family = familyImage.get()) family->setPicture(cardFamilyIcon(*s, id));
}

// Only an owned hero with a price left upgrades; at its last level the card
// says so instead. An open menu keeps its places: only the price follows.
void HeroCard::decideUpgrade() {
    GameStatus* s = status();
    bool atMax = heroData && heroData->isMaxLevel();
    // The coins are left out on purpose of this test's meaning: an upgrade that is ready but too
    // dear still shows its button, drawn disabled by showPrice.
    bool ready = s && heroData && level > 0 && !atMax && s->xpLevel >= heroData->getStarsToUpgrade();
    setUpgradeStat(ready ? upgradeStatus::ready : upgradeStatus::notReady);
    setShown(maxLevelMark, level > 0 && atMax);
    // With the menu closed, a ready button goes to the first place. With it open, openMenuByState
    // has already chosen the place, and moving the button would upset that layout. When no upgrade
    // is ready nothing is hidden here; closeMenu takes the button away.
    if (!ready || !cardShow) {
        if (ready) upgradeButtonUpdate();
        return;
    }
    upgradeCost = heroData->getUpgradeCost();
    showPrice(upgradeButtonText);
}

void HeroCard::updateDisplay() {
    loadHeroData(heroId);
    setText(levelDisplay, "@card.level", {{"level", level}});
    // The tint depends on the cardStat that loadHeroData has just set, so the load has to come
    // first.
    tintPortrait(cardStat == cardStatus::opened || cardStat == cardStatus::inUse);
    // A hero that can be bought shows its buy button and price even while the menu is closed.
    if (cardStat == cardStatus::readyToBuy) {
        setShown(buyB, true);
        showPrice(buyButtonText);
    }
}

// The look of a closed card with an upgrade waiting: the button stands at the first place and the
// decoration makes way for it.
void HeroCard::upgradeButtonUpdate() {
    placeAtHeight(upgradeB, kFirstPlace);
    setShown(upgradeB, true);
    if (heroData) upgradeCost = heroData->getUpgradeCost();
    showPrice(upgradeButtonText);
    setShown(upgradeBar, false);
}

// One upgradeCost serves both buttons, as a hero is either still to be bought or already
// upgradable. With a price of 100, 100 coins are enough and 99 are not; a missing game status
// counts as not payable.
void HeroCard::showPrice(const engine::EntityRef& priceText) {
    setText(priceText, std::to_string(upgradeCost));
    GameStatus* s = status();
    const bool payable = s && s->coins >= upgradeCost;
    for (const engine::EntityRef* button : {&buyB, &upgradeB})
        if (auto* look = engine::componentOf<DisabledLook>(*button)) look->setDisabled(!payable);
}

// Leaves cardShow alone: onClick still needs the old value after its first call, and other callers
// reset it themselves. The buy button is not in the list, because it also belongs to the closed
// card.
void HeroCard::closeMenu() {
    for (const engine::EntityRef* control : {&useB, &infoB, &infoP, &upgradeB, &menuShade}) setShown(*control, false);
    restoreUnderThirdPlace();
    // The decoration comes back where no upgrade button takes its place.
    if (upgradeStat == upgradeStatus::ready)
        upgradeButtonUpdate();
    else
        setShown(upgradeBar, true);
}

// Works as a toggle. Everything is first put back to the closed layout, so that opening starts
// from known places, and cardShow then tells whether this tap was meant to open or to close.
void HeroCard::onClick() {
    closeMenu();
    placeAtHeight(infoB, kFirstPlace);
    placeAtHeight(upgradeB, kFirstPlace);
    // A tap on a card also cancels an offer to the deck that is still pending, and the event
    // clears the outline on whichever card had made it.
    if (ChangeHero* hub = cm.get()) {
        hub->inChangeProcess = false;
        hub->inUseOutlineOn.raise(false);
    }
    if (cardShow) {
        closeMenu();
        cardShow = false;
        return;
    }
    // closeMenu may just have brought the decoration back, so it is hidden again before the menu
    // opens.
    setShown(upgradeBar, false);
    openMenuByState();
    cardShow = true;
}

// Expects the layout onClick prepares, with info and upgrade at the first place, and moves only
// what the state requires. An owned hero outside the deck has info second and upgrade third; one
// in the deck has no use button, so info stays first and upgrade comes second.
void HeroCard::openMenuByState() {
    bool ready = upgradeStat == upgradeStatus::ready;
    setShown(menuShade, true);
    setShown(infoB, true);
    switch (cardStat) {
        case cardStatus::locked:
            break;
        case cardStatus::readyToBuy:
            setShown(buyB, true);
            showPrice(buyButtonText);
            break;
        case cardStatus::opened:
            placeAtHeight(infoB, kSecondPlace);
            setShown(useB, true);
            if (ready) {
                placeAtHeight(upgradeB, kThirdPlace);
                setShown(upgradeB, true);
                showPrice(upgradeButtonText);
                hideUnderThirdPlace();
            }
            break;
        case cardStatus::inUse:
            if (ready) {
                placeAtHeight(upgradeB, kSecondPlace);
                setShown(upgradeB, true);
                showPrice(upgradeButtonText);
            }
            break;
    }
}

void HeroCard::hideUnderThirdPlace() {
    for (const engine::EntityRef& control : underThirdPlace) {
        engine::Entity* e = control.get();
        // Only controls that were visible are remembered, so closing the menu cannot reveal one
        // the screen had hidden itself.
        if (!e || !e->activeSelf()) continue;
        e->setActive(false);
        hiddenByMenu_.push_back(control);
    }
}

void HeroCard::restoreUnderThirdPlace() {
    for (const engine::EntityRef& control : hiddenByMenu_) setShown(control, true);
    // Emptying the list makes a repeated closeMenu harmless: a control hidden later for another
    // reason is not shown again.
    hiddenByMenu_.clear();
}

bool HeroCard::coinsReachPrice() {
    GameStatus* s = status();
    if (s && s->coins >= upgradeCost) return true;
    engine::logMessage("cant upgrade");
    if (auto* message = entity().getComponent<MenuMessage>()) message->show("@card.not_enough_coins");
    return false;
}

bool HeroCard::pay() {
    if (!heroData || !payFromProgress()) return false;
    // Recomputed at the new level, so that the onClick that follows closes or opens the menu with
    // the right upgrade state and price.
    decideUpgrade();
    return true;
}

// All checks come before the first change, so a refusal leaves the progress untouched. With 250
// coins, a price of 100, hero level 1 and player level 4, it ends at 150 coins, hero level 2 and
// player level 5.
bool HeroCard::payFromProgress() {
    GameStatus* s = status();
    // heroLevels has a fixed size and is indexed directly, so an id outside 0 to 5 has to stop
    // here.
    if (!s || heroId < 0 || heroId >= static_cast<int>(s->heroLevels.size())) return false;
    if (!coinsReachPrice()) return false;
    level = ++s->heroLevels[heroId];
    setText(levelText, std::to_string(level));
    setText(levelDisplay, "@card.level", {{"level", level}});
    s->coins -= upgradeCost;
    s->xpLevel += 1;
    // The prices and thresholds come from the store's level: saved now, the
    // next price is that of the new level, and a kill cannot lose the purchase.
    s->save();
    // On the disk before this frame shows it: the store's own save at the end
    // of the frame comes after the frame is presented.
    if (engine::PrefsStore* store = world().prefs()) store->save();
    return true;
}

// The state becomes opened before onClick, so if the buy button was tapped on a closed card, the
// menu that opens already offers use.
void HeroCard::BuyPressed() {
    if (cardStat != cardStatus::readyToBuy || !pay()) return;
    tintPortrait(true);
    setShown(buyB, false);
    setCardStat(cardStatus::opened);
    onClick();
    if (heroesToChoose* screen = htc.get()) {
        screen->updateBars();
        // The other cards are reloaded too: the higher player level may unlock a hero, and the
        // spent coins may put a price out of reach.
        screen->updateCardsdisplay();
    }
}

void HeroCard::onUpgrade() {
    if (upgradeStat != upgradeStatus::ready || !pay()) return;
    onClick();
    heroesToChoose* screen = htc.get();
    if (screen) screen->updateBars();
    // Only a hero in the deck concerns the hub. The level sent is the new one, already raised by
    // pay.
    if (ChangeHero* hub = cm.get(); hub && cardStat == cardStatus::inUse) hub->cardUpgrade.raise(heroId, level);
    if (screen) screen->updateCardsdisplay();
    playUpgradeSound();
}

void HeroCard::playUpgradeSound() {
    SoundManager::PlaySoundOrLog(world(), Sound::UpgradeHero, "No SoundManager to play the upgrade");
}

// The panel is shown even when its values cannot be filled in. The stars and the next step follow
// ownership: level 0 gives the threshold to buy and Buy, a higher level the threshold to upgrade
// and Upgrade, or TopLevel when none is left.
void HeroCard::infoPressed() {
    setShown(infoP, true);
    engine::Entity* panel = infoP.get();
    auto* info = panel ? panel->getComponent<CardInfoDisply>() : nullptr;
    if (!info || !heroData) return;
    engine::UIImage* portrait = profileImage.get();
    // A hero not yet bought waits for its purchase, not for an upgrade.
    const bool owned = level > 0;
    info->updateInfoPanel(level, heroData->getDamage(), heroData->getMaxHealth(), heroData->getMovementSpeed(),
                          owned ? heroData->getStarsToUpgrade() : heroData->getStarsToBuy(), upgradeCost,
                          portrait ? portrait->picture : engine::PictureRef{});
    info->showName(heroData->getHeroName());
    using Step = CardInfoDisply::NextStep;
    info->showNextStep(!owned ? Step::Buy : heroData->isMaxLevel() ? Step::TopLevel : Step::Upgrade);
}

void HeroCard::onUse() {
    // Only an owned hero outside the deck: a hero never stands in two slots.
    if (cardStat != cardStatus::opened) return;
    // Has to run before the offer is made, because onClick resets inChangeProcess and clears the
    // outlines.
    onClick();
    if (ChangeHero* hub = cm.get()) {
        hub->inChangeId = heroId;
        hub->inChangeLevel = level;
        hub->inChangeFamily = familyId;
        hub->inChangeProcess = true;
        // Raised after the offer's id, level and family are set, so that a subscriber reading them
        // finds this hero.
        hub->inUseOutlineOn.raise(true);
    }
    setShown(imageOutline, true);
}

// The hero has left the deck, so its card can be offered again.
void HeroCard::turnOffInUse(int id) {
    if (id == heroId) setCardStat(cardStatus::opened);
}

void HeroCard::completeInUse(int id) {
    if (id == heroId) setCardStat(cardStatus::inUse);
    // Done on each card whatever the id, as the finished change ends the offer.
    setShown(imageOutline, false);
}

// Ignores true: the event reaches all cards, and onUse outlines only its own.
void HeroCard::turnOfOutline(bool turn) {
    if (!turn) setShown(imageOutline, false);
}

}  // namespace game
