/*
 * Ties one deck slot to its entry in the shared GameStatus and to the ChangeHero hub on its
 * parent. At start the slot reads its hero from the deck and subscribes to the hub. A tap during a
 * deck change trades the slot's hero for the hub's, tells the hub's listeners and writes the deck
 * entry.
 */
#include "progress/chosen_hero_card.h"

#include "engine/data/fields.h"
#include <string>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/ui_image.h"
#include "progress/change_hero.h"
#include "progress/game_status.h"
#include "progress/hero_pictures.h"
#include "progress/menu_ui.h"

namespace game {

const engine::FieldTable<ChosenHeroCard> ChosenHeroCard::fields{
    engine::field("cardNumber", &ChosenHeroCard::cardNumber),
    engine::field("profileImage", &ChosenHeroCard::profileImage),
    engine::field("familyImage", &ChosenHeroCard::familyImage),
    engine::field("levelDisplay", &ChosenHeroCard::levelDisplay),
    engine::field("imageOutline", &ChosenHeroCard::imageOutline),
    engine::operation("onClick", &ChosenHeroCard::onClick),
};

void ChosenHeroCard::onStart() {
    engine::Entity* status = world().findWithTag("GameStatus");
    // Both references have to be set before deckEntry(), which reads the deck through gs; an entry
    // other than null therefore also means gs is present below.
    gs = engine::refTo(status ? status->getComponent<GameStatus>() : nullptr);
    engine::Entity* panel = entity().parent();
    cm = engine::refTo(panel ? panel->getComponent<ChangeHero>() : nullptr);
    if (int* entry = deckEntry()) {
        LoadChosenHeroCard(*entry);
        // The hero's saved level, where a fixed number would show the wrong one.
        familyId = 1;
        updateLevelDisplay(gs->heroLevelOf(heroId));
    } else {
        engine::logError("ChosenHeroCard on " + entity().name() + ": no deck position for slot " +
                         std::to_string(cardNumber));
    }
    if (ChangeHero* hub = cm.get()) {
        hub->inUseOutlineOn.subscribe(this, &ChosenHeroCard::startChangeOutline);
        hub->cardUpgrade.subscribe(this, &ChosenHeroCard::cardWasUpgraded);
    }
}

// Mirrors the subscriptions of onStart; the hub may already be gone, in which case there is
// nothing to undo.
void ChosenHeroCard::onDestroy() {
    if (ChangeHero* hub = cm.get()) {
        hub->inUseOutlineOn.unsubscribe(this, &ChosenHeroCard::startChangeOutline);
        hub->cardUpgrade.unsubscribe(this, &ChosenHeroCard::cardWasUpgraded);
    }
}

// Slots count from 1 and the deck from 0: cardNumber 2 gives deckPlayers[1], while 0 or 4 gives
// null.
int* ChosenHeroCard::deckEntry() const {
    GameStatus* status = gs.get();
    if (!status || cardNumber < 1 || cardNumber > static_cast<int>(status->deckPlayers.size())) return nullptr;
    return &status->deckPlayers[cardNumber - 1];
}

void ChosenHeroCard::onClick() {
    ChangeHero* hub = cm.get();
    int* entry = deckEntry();
    if (!hub || !hub->inChangeProcess || !entry) return;
    // Raised before the load below overwrites heroId, so listeners hear the hero that leaves;
    // finishChange then carries the one that came in.
    hub->turnOffInUse.raise(heroId);
    LoadChosenHeroCard(hub->inChangeId);
    familyId = hub->inChangeFamily;
    updateLevelDisplay(hub->inChangeLevel);
    // Cleared before finishChange, so its listeners already find the change ended.
    hub->inChangeProcess = false;
    hub->finishChange.raise(heroId);
    hub->inUseOutlineOn.raise(false);
    *entry = heroId;
}

void ChosenHeroCard::startChangeOutline(bool needOutline) { menu_ui::setShown(imageOutline, needOutline); }

void ChosenHeroCard::cardWasUpgraded(int id, int newLevel) {
    // The event reaches every subscribed slot; only the one holding that hero reacts.
    if (id == heroId) updateLevelDisplay(newLevel);
}

// Takes the hero and its pictures but not its level, so callers follow up with updateLevelDisplay.
void ChosenHeroCard::LoadChosenHeroCard(int id) {
    heroId = id;
    GameStatus* status = gs.get();
    if (!status) return;
    if (engine::UIImage* portrait = profileImage.get()) portrait->setPicture(heroPortrait(*status, id));
    if (engine::UIImage* family = familyImage.get()) family->setPicture(slotFamilyIcon(*status, id));
}

void ChosenHeroCard::updateLevelDisplay(int newLevel) {
    level = newLevel;
    menu_ui::setText(levelDisplay, "@card.level", {{"level", level}});
}

}  // namespace game
