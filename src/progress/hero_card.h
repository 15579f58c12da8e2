#pragma once
// One hero's card in the collection (tagged "GeneralHeroCard"), beside a
// HeroDataManage whose asset is the card's hero. A tap opens the card's
// menu of buttons by its state; from it the player buys the hero, upgrades
// it, reads its values, or offers it to the deck (use, then a slot).
//
// The card's state follows the saved progress at every load: a hero with a
// saved level above 0 is owned (opened, or inUse while in the deck), one at
// 0 is locked until the player level reaches its stars to buy. The state is
// also written into the hero data asset, in its own numbering, for the rest
// of the run. Every purchase and upgrade saves the game status at once, so
// the next price follows the new level and a purchase survives a kill.
//
// A price the coins do not reach is drawn disabled on the buy and upgrade
// buttons (their DisabledLook), and a tap on it says "Not enough coins" on
// the card (its MenuMessage) besides the log line.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/data/field_values.h"
#include "foundation/hero_data.h"

namespace engine {
class UIImage;
}

namespace game {

class ChangeHero;
class GameStatus;
class heroesToChoose;

class HeroCard : public engine::Component {
public:
    enum class cardStatus { locked = 0, opened = 1, inUse = 2, readyToBuy = 3 };
    enum class upgradeStatus { ready = 0, notReady = 1 };

    // Local heights of the three button places under the card.
    static constexpr float kFirstPlace = -115;
    static constexpr float kSecondPlace = -206;
    static constexpr float kThirdPlace = -298;

    int heroId = 0;
    std::shared_ptr<HeroData> heroData;  // the card's HeroDataManage asset, taken at each load
    int level = 0;
    int familyId = 1;
    int upgradeCost = 0;  // the price of buying, or of the next upgrade
    cardStatus cardStat = cardStatus::opened;
    upgradeStatus upgradeStat = upgradeStatus::notReady;
    bool cardShow = false;  // the menu is open
    engine::EntityRef gs;
    engine::Ref<ChangeHero> cm;
    engine::Ref<heroesToChoose> htc;
    engine::EntityRef upgradeB, buyB, useB, infoB;
    engine::EntityRef infoP;        // carries a CardInfoDisply
    engine::EntityRef upgradeBar;   // decoration, hidden under an open menu or the upgrade button
    engine::EntityRef levelDisplay;  // "Level {level}"
    engine::EntityRef levelText, damageText, healthText;
    engine::EntityRef nameText;  // the hero's name
    engine::EntityRef upgradeButtonText, buyButtonText;
    engine::EntityRef imageOutline;  // shown while the card is offered to the deck
    engine::EntityRef maxLevelMark;  // "MAX": no upgrade left
    // Shown with the menu: an invisible band across the screen under the
    // menu's places that takes the taps there and closes the menu. The lowest
    // places hang over the cards and buttons laid out below (and drawn before)
    // this card; a slip of the finger off a menu button must not reach those.
    engine::EntityRef menuShade;
    // Controls of the screen under the menu's third place (the back and go
    // controls beneath a bottom-row card): hidden while that place is used,
    // so that no button stands half over another, and shown again as they
    // were when the menu closes (go stays hidden where the screen hid it).
    std::vector<engine::EntityRef> underThirdPlace;
    engine::Ref<engine::UIImage> profileImage, familyImage;

    void onStart() override;
    void onDestroy() override;

    // Bound to the card's controls.
    void onClick();
    void onUse();
    void onUpgrade();
    void BuyPressed();
    virtual void infoPressed();

    void updateDisplay();
    void closeMenu();
    // Subscribed to the hub.
    void turnOffInUse(int id);
    void completeInUse(int id);
    void turnOfOutline(bool turn);

    static const engine::FieldTable<HeroCard> fields;

protected:
    // What a card variant without hero data (the tutorial's) does its own way.
    virtual void loadHeroData(int id);
    // Steps shared by a purchase and an upgrade; false when the coins fall short.
    virtual bool pay();
    // The payment itself, on the game status: the coins checked (and the
    // refusal said), then the hero's level, the coins and the player level
    // changed and saved at once.
    bool payFromProgress();
    virtual void playUpgradeSound();

    GameStatus* status() const;
    // Whether the coins reach `upgradeCost`; when not, says so (log and card).
    bool coinsReachPrice();
    // The price on a buy or upgrade button's text, and both buttons drawn
    // payable or not by the coins.
    void showPrice(const engine::EntityRef& priceText);
    void upgradeButtonUpdate();
    void setCardStat(cardStatus stat);
    void setUpgradeStat(upgradeStatus stat);

private:
    void openMenuByState();
    void hideUnderThirdPlace();
    void restoreUnderThirdPlace();

    std::vector<engine::EntityRef> hiddenByMenu_;
    void decideUpgrade();
    void tintPortrait(bool owned);
    bool inDeck() const;
};

}  // namespace game
