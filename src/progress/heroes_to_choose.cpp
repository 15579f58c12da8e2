/*
 * Runs the collection screen: it gathers the hero cards, shows the player's coins and experience,
 * and leads on to the chosen level or back to the home menu. The start hook saves the progress
 * before it fills the bars. Afterwards the cards call updateBars and updateCardsdisplay when a
 * payment has changed the shared values.
 */
#include "progress/heroes_to_choose.h"

#include "engine/data/fields.h"
#include <fmt/format.h>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "progress/game_status.h"
#include "progress/hero_card.h"
#include "progress/menu_ui.h"

namespace game {

const engine::FieldTable<heroesToChoose> heroesToChoose::fields{
    engine::field("coinsText", &heroesToChoose::coinsText),
    engine::field("xpText", &heroesToChoose::xpText),
    engine::field("xpLevelText", &heroesToChoose::xpLevelText),
    engine::field("goButton", &heroesToChoose::goButton),
    engine::operation("GoToLevel", &heroesToChoose::GoToLevel),
    engine::operation("backToMainMenu", &heroesToChoose::backToMainMenu),
    engine::operation("onClick", &heroesToChoose::onClick),
    engine::operation("closeAllMenus", &heroesToChoose::closeAllMenus),
};

void heroesToChoose::onStart() {
    engine::Entity* holder = world().findWithTag("GameStatus");
    gs = holder ? holder->ref() : engine::EntityRef{};
    // Cards are found once, here; one created later would not be refreshed or closed by this
    // screen.
    cards.clear();
    for (engine::Entity* card : world().findAllWithTag("GeneralHeroCard")) cards.push_back(card->ref());
    GameStatus* s = status();
    if (!s) {
        engine::logError("heroesToChoose on " + entity().name() + ": no game status");
        return;
    }
    // The cards take prices and values from the hero data getters, which read
    // the levels from the store: it has to hold the levels shown here (a key
    // never written reads as level 1 there and as 0, not bought, here).
    s->save();
    updateBars();
    // With 0 the collection was opened only to look at the heroes, so there is no level to go to.
    if (s->isToLevel == 0) menu_ui::setShown(goButton, false);
}

GameStatus* heroesToChoose::status() const {
    engine::Entity* holder = gs.get();
    return holder ? holder->getComponent<GameStatus>() : nullptr;
}

// References whose entity is gone, or which carry no HeroCard, are skipped.
template <typename F>
void heroesToChoose::forEachCard(F&& f) const {
    for (const engine::EntityRef& ref : cards)
        if (engine::Entity* e = ref.get())
            if (auto* card = e->getComponent<HeroCard>()) f(*card);
}

// Copies the values from the game status at each call, so it has to be called again after they
// change.
void heroesToChoose::updateBars() {
    GameStatus* s = status();
    if (!s) return;
    coins = s->coins;
    currXp = s->currentXP;
    xpLevel = s->xpLevel;
    menu_ui::setText(coinsText, std::to_string(coins));
    menu_ui::setText(xpText, "@number.fraction", {{"value", currXp}, {"total", s->xpToNextLevel}});
    menu_ui::setText(xpLevelText, std::to_string(xpLevel));
}

void heroesToChoose::updateCardsdisplay() {
    forEachCard([](HeroCard& card) { card.updateDisplay(); });
}

void heroesToChoose::onClick() {
    engine::logMessage("Close all");
    forEachCard([](HeroCard& card) {
        if (!card.cardShow) return;
        // closeMenu does not touch cardShow. Left true, it would make the next tap on the card
        // close a closed menu instead of opening it.
        card.closeMenu();
        card.cardShow = false;
    });
}

// Spares the card of the given hero, and closes the others without testing cardShow.
void heroesToChoose::closeAllMenus(int heroId) {
    forEachCard([heroId](HeroCard& card) {
        if (card.heroId == heroId) return;
        card.closeMenu();
        card.cardShow = false;
    });
}

void heroesToChoose::GoToLevel() {
    GameStatus* s = status();
    if (!s) return;
    int index = s->lastLevelCosen + kLevelBuildIndexOffset;
    engine::SceneManager& scenes = world().scenes();
    // Levels count from 1, so a lastLevelCosen of 0 gives exactly the offset and is refused, while
    // 1 is the first accepted. The upper test keeps the index within the existing scenes.
    if (index <= kLevelBuildIndexOffset || index >= scenes.sceneCount()) {
        engine::logError(fmt::format("heroesToChoose: no level {} to play", s->lastLevelCosen));
        return;
    }
    scenes.load(index);
    // The menus' music ends here; the level brings its own manager, which
    // starts once this one is gone (destruction comes before the next load).
    if (engine::Entity* sound = world().findByName("SoundManager")) world().destroy(*sound);
}

void heroesToChoose::backToMainMenu() { world().scenes().load("HomeMenu"); }

}  // namespace game
