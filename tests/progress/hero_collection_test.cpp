// The hero collection (assets/scenes/ChooseHeroes.json) played by taps:
// buying and upgrading with enough and too few coins (drawn disabled, with
// its message), the card menus by state, the deck change through the hub,
// the portraits and names by hero, the go and back controls.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "battle/battle_manager.h"
#include "engine/core/engine_system.h"
#include "engine/core/log.h"
#include "engine/data/prefs_store.h"
#include "engine/data/scene_manager.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "foundation/hero_data_manage.h"
#include "progress/chosen_hero_card.h"
#include "progress/disabled_look.h"
#include "progress/game_status.h"
#include "progress/hero_card.h"
#include "progress/hero_pictures.h"
#include "progress/heroes_to_choose.h"
#include "progress/menu_message.h"
#include "progress/menu_screen.h"
#include "sound/sound_manager.h"
#include "units/health.h"

using game::GameStatus;
using game::HeroCard;
using Stat = HeroCard::cardStatus;

namespace {

using Store = std::map<std::string, int>;

// Kept apart from the gtest fixture so that a table-driven test can build a fresh screen, with its
// own store and world, for each of its cases instead of carrying state from one case into the
// next.
struct CollectionScreen {
    // The store of a player who has taken the tutorials, with the deck 0, 1, 2.
    void prepare(const Store& extra) {
        // These are defaults, not fixed values: extra is laid over them by key, so {"player1", 3}
        // replaces the 0 here and leaves the other two deck places as they are. Keys absent from
        // both maps are not written at all.
        Store store{{"tutorialPlayed", 1}, {"player1", 0}, {"player2", 1}, {"player3", 2}};
        for (const auto& [key, value] : extra) store[key] = value;
        for (const auto& [key, value] : store) screen.t.prefs.setInt(key, value);
    }
    // The preferences are filled before the scene is opened, so the screen starts from them. A
    // test that has to pass through another scene first calls prepare and opens the scenes itself.
    void open(const Store& extra) {
        prepare(extra);
        screen.open("ChooseHeroes");
    }
    // Looked up anew on each call, so it finds the card of the scene that is open now. The result
    // is dereferenced unchecked, so the path must lead to an entity that has a HeroCard.
    HeroCard& card(int id) const { return *screen.at(cardPath(id)).getComponent<HeroCard>(); }
    // Slots count from 1 to 3, while deckPlayers counts from 0: slot 2 shows deckPlayers[1].
    game::ChosenHeroCard& slot(int n) const {
        return *screen.at("Screen/DeckPanel/Slot" + std::to_string(n)).getComponent<game::ChosenHeroCard>();
    }
    GameStatus& status() const { return *screen.world.findComponent<GameStatus>(); }
    static std::string cardPath(int id) { return "Screen/Card" + std::to_string(id); }
    // The control is a path below the card and may have several parts, such as
    // "InfoPanel/Rows/Upgrade".
    bool shown(int id, const char* control) const { return screen.shown(cardPath(id) + "/" + control); }
    // The local height is measured from the parent, so the same numbers hold for a card in either
    // row of the screen.
    float heightOf(int id, const char* control) const {
        return screen.at(cardPath(id) + "/" + control).localPosition().y;
    }
    // On the portrait: the card's own menu buttons lie lower down on it.
    void tapCard(int id) { screen.tap(cardPath(id) + "/Portrait"); }
    void tapOnCard(int id, const char* control) { screen.tap(cardPath(id) + "/" + control); }

    testing_support::MenuScreen screen;
};

// The fixture for tests that need one screen. It inherits the helpers, so test bodies call open,
// card and tapOnCard directly.
struct Collection : CollectionScreen, ::testing::Test {};

}  // namespace

// The three cases lie below, exactly at and above the price. The middle one matters most: 100
// coins must suffice for a price of 100 and leave 0.
TEST_F(Collection, BuyingNeedsTheWholePriceAndLeavesTheCoinsAtZeroOrAbove) {
    // Hero 0 costs 100 to buy.
    const struct {
        int coins;
        bool bought;
        int coinsAfter;
    } cases[] = {{90, false, 90}, {100, true, 0}, {250, true, 150}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coins);
        CollectionScreen fixture;
        // Hero 3 is owned and takes hero 0's place in the deck. Hero 0 can then stand at level 0
        // as a hero still to buy, instead of one in use.
        fixture.open({{"coins", c.coins}, {"Hero_0_Level", 0}, {"player1", 3}, {"Hero_3_Level", 1}});
        ASSERT_EQ(fixture.card(0).cardStat, Stat::readyToBuy);
        ASSERT_TRUE(fixture.shown(0, "BuyButton")) << "a buyable card offers its price without a tap";
        EXPECT_EQ(fixture.screen.text(cardPath(0) + "/BuyButton/Price"), "100");
        // Capturing starts after the screen is open, so the messages looked at are those of the
        // tap and not those of loading.
        engine::LogCapture log;
        fixture.tapOnCard(0, "BuyButton");
        GameStatus& gs = fixture.status();
        EXPECT_EQ(log.contains(engine::LogLevel::Message, "cant upgrade"), !c.bought) << log.joined();
        EXPECT_EQ(gs.coins, c.coinsAfter);
        EXPECT_EQ(gs.heroLevels[0], c.bought ? 1 : 0);
        // The store sets no xpLevel, so the player starts at 3. A refused purchase must leave that
        // number alone as well as the coins.
        EXPECT_EQ(gs.xpLevel, c.bought ? 4 : 3) << "each purchase raises the player level";
        EXPECT_EQ(fixture.shown(0, "BuyButton"), !c.bought);
        EXPECT_EQ(fixture.card(0).cardStat, c.bought ? Stat::opened : Stat::readyToBuy);
        EXPECT_EQ(fixture.screen.text("Screen/Bar/Coins/Value"), std::to_string(c.coinsAfter));
        EXPECT_EQ(fixture.screen.text(cardPath(0) + "/LevelDisplay"), c.bought ? "Level 1" : "Level 0");
        // Saved at once: the next price is that of the new level, and a kill keeps the purchase.
        EXPECT_EQ(fixture.screen.t.prefs.getInt("Hero_0_Level"), c.bought ? 1 : 0);
        // The stored values are compared apart from the fields of GameStatus above, because a
        // purchase could change the one and miss the other.
        EXPECT_EQ(fixture.screen.t.prefs.getInt("coins"), c.coinsAfter);
    }
}

// The store's own save comes at the end of the frame, after the frame is
// presented: a power cut in between would take back a purchase already seen.
TEST_F(Collection, APurchaseIsOnTheDiskBeforeTheFrameThatShowsItIsPresented) {
    // The coins are exactly the price, so the finished purchase is level 1 with 0 coins, two
    // values that the check can tell from the state before.
    open({{"coins", 100}, {"Hero_0_Level", 0}, {"player1", 3}, {"Hero_3_Level", 1}});
    // Installed after the presentation, so it runs right after each frame is
    // presented; and at the end of the frame it saves, as the game does.
    struct AfterPresenting : engine::EngineSystem {
        // Called on every presented frame, so it has to be set before the system is added: an
        // empty std::function throws when called. The store pointer likewise must be set before
        // the first end of frame.
        std::function<void()> check;
        engine::PrefsStore* store = nullptr;
        void onPresent(engine::World&) override { check(); }
        void onEndOfFrame(engine::World&) override { store->saveIfDirty(); }
    } afterPresenting;
    afterPresenting.store = &screen.t.prefs;
    int framesShowingIt = 0;
    afterPresenting.check = [&] {
        // Frames that still show the old level prove nothing and are passed over. Each later frame
        // is checked, the first one that shows the purchase being the one that matters.
        if (screen.text(cardPath(0) + "/LevelDisplay") != "Level 1") return;
        ++framesShowingIt;
        // A second store on the same path reads the file itself. Asking screen.t.prefs would give
        // the values in memory, which are there whether or not they were written.
        engine::PrefsStore onDisk(screen.t.prefs.path());
        onDisk.load();
        EXPECT_EQ(onDisk.getInt("Hero_0_Level"), 1);
        // The default of -1 tells a missing key from a saved 0. With a default of 0 the check
        // would pass even if the coins had never been written.
        EXPECT_EQ(onDisk.getInt("coins", -1), 0);
    };
    screen.world.addSystem(&afterPresenting);
    tapOnCard(0, "BuyButton");
    // The world was given a pointer to a local object whose check refers to other locals. It is
    // taken out before they go out of scope, or a later frame would call into dead objects.
    screen.world.removeSystem(&afterPresenting);
    // The expectations inside the check run only if a frame shows "Level 1". Without this count
    // the test would pass when no such frame ever came.
    EXPECT_GT(framesShowingIt, 0) << "the purchase was never shown";
}

// Traced through: 1000 - 150 = 850 at level 2, then 850 - 250 = 600 at level 3. The player level
// goes 4, 5, 6, so the first upgrade itself brings the level 5 that the second one needs.
TEST_F(Collection, EachUpgradeChargesThePriceOfTheLevelItStartsFromAndTheDecksSlotFollows) {
    // Hero 1, in slot 2: 150 from level 1, 250 from level 2; the second needs player level 5.
    open({{"coins", 1000}, {"xpLevel", 4}});
    ASSERT_TRUE(shown(1, "UpgradeButton")) << "an upgradable card offers it without a tap";
    EXPECT_EQ(screen.text(cardPath(1) + "/UpgradeButton/Price"), "150");
    tapOnCard(1, "UpgradeButton");
    EXPECT_EQ(status().coins, 850);
    EXPECT_EQ(status().heroLevels[1], 2);
    EXPECT_EQ(status().xpLevel, 5);
    EXPECT_EQ(slot(2).level, 2) << "the slot shows the new level at once";
    EXPECT_EQ(screen.text("Screen/DeckPanel/Slot2/LevelDisplay"), "Level 2");
    EXPECT_EQ(screen.text(cardPath(1) + "/UpgradeButton/Price"), "250");

    tapCard(1);  // the upgrade opened the menu; this closes it
    tapOnCard(1, "UpgradeButton");
    EXPECT_EQ(status().coins, 600);
    EXPECT_EQ(status().heroLevels[1], 3);
    EXPECT_EQ(screen.text("Screen/DeckPanel/Slot2/LevelDisplay"), "Level 3");
    EXPECT_EQ(screen.t.prefs.getInt("Hero_1_Level"), 3);
    EXPECT_EQ(screen.t.prefs.getInt("xpLevel"), 6);
    // Slots 1 and 3 hold heroes 0 and 2. Their levels must stay at 1, which shows that the update
    // reaches the slot of the upgraded hero and not the whole deck.
    for (int n : {1, 3}) EXPECT_EQ(slot(n).level, 1) << "slot " << n;
}

// One coin short of the 150 that hero 1's first upgrade costs. The button is still shown and takes
// the tap, so the refusal comes from the purchase and not from a missing control.
TEST_F(Collection, AnUpgradeWithTooFewCoinsChangesNothing) {
    open({{"coins", 149}});
    engine::LogCapture log;
    tapOnCard(1, "UpgradeButton");
    EXPECT_TRUE(log.contains(engine::LogLevel::Message, "cant upgrade")) << log.joined();
    EXPECT_EQ(status().coins, 149);
    EXPECT_EQ(status().heroLevels[1], 1);
    EXPECT_EQ(status().xpLevel, 3);
    EXPECT_TRUE(shown(1, "UpgradeButton"));
}

// With the deck 0, 1, 2 hero 3 has no slot. The upgrade must go through for the hero and still
// leave the three slots at level 1.
TEST_F(Collection, UpgradingAHeroOutsideTheDeckChangesNoSlot) {
    open({{"coins", 1000}, {"Hero_3_Level", 1}, {"xpLevel", 4}});  // hero 3 needs player level 4
    tapOnCard(3, "UpgradeButton");
    EXPECT_EQ(status().heroLevels[3], 2);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(slot(n).level, 1) << "slot " << n;
}

// The menu a tap opens, by the card's state; the heights are the three places
// under the card. Hero 4: bought from player level 5, its first upgrade too.
TEST_F(Collection, ATapOpensTheMenuOfTheCardsStateAtItsPlaces) {
    // One row for each state a card can be in, with opened and inUse split by whether the upgrade
    // is ready. For hero 4 that turns on a single player level: 5 is ready, 4 is not.
    struct Case {
        const char* state;
        Store store;
        Stat stat;
        // The asset has its own numbering: 0 locked, 1 opened, 2 in use, 3 ready to buy. It is
        // checked beside the card's enum so that the two cannot drift apart.
        int assetCardStatus;
        int assetUpgradeStatus;  // the asset counts a ready upgrade as 1
        // The map also says which buttons appear: a control without an entry must be hidden.
        // Opened and ready thus lists Info, Use and Upgrade, and so demands that Buy is not shown.
        std::map<std::string, float> menu;  // control: height
    };
    const Case cases[] = {
        {"locked", {{"Hero_4_Level", 0}}, Stat::locked, 0, 0, {{"InfoButton", -115}}},
        {"readyToBuy", {{"Hero_4_Level", 0}, {"xpLevel", 5}}, Stat::readyToBuy, 3, 0,
         {{"InfoButton", -115}, {"BuyButton", -206}}},
        {"opened, ready", {{"Hero_4_Level", 1}, {"xpLevel", 5}}, Stat::opened, 1, 1,
         {{"InfoButton", -206}, {"UseButton", -115}, {"UpgradeButton", -298}}},
        {"opened, not ready", {{"Hero_4_Level", 1}, {"xpLevel", 4}}, Stat::opened, 1, 0,
         {{"InfoButton", -206}, {"UseButton", -115}}},
        {"inUse, ready", {{"Hero_4_Level", 1}, {"xpLevel", 5}, {"player3", 4}}, Stat::inUse, 2, 1,
         {{"InfoButton", -115}, {"UpgradeButton", -206}}},
        {"inUse, not ready", {{"Hero_4_Level", 1}, {"xpLevel", 4}, {"player3", 4}}, Stat::inUse, 2, 0,
         {{"InfoButton", -115}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        CollectionScreen fixture;
        fixture.open(c.store);
        HeroCard& hero = fixture.card(4);
        EXPECT_EQ(hero.cardStat, c.stat);
        EXPECT_EQ(hero.heroData->getCardStatus(), c.assetCardStatus);
        EXPECT_EQ(hero.heroData->getUpgradestatus(), c.assetUpgradeStatus);
        fixture.tapCard(4);
        EXPECT_TRUE(hero.cardShow);
        // All four buttons are asked about in every state, not just the expected ones, so a button
        // left over from another state is caught.
        for (const char* control : {"InfoButton", "UseButton", "BuyButton", "UpgradeButton"}) {
            auto it = c.menu.find(control);
            EXPECT_EQ(fixture.shown(4, control), it != c.menu.end()) << control;
            if (it != c.menu.end()) {
                // An exact comparison of floats is sound here because the heights are whole
                // numbers, which a float holds exactly.
                EXPECT_EQ(fixture.heightOf(4, control), it->second) << control;
            }
        }
        EXPECT_FALSE(fixture.shown(4, "UpgradeBar")) << "the open menu hides the decoration";
    }
}

// Two taps on the same card, then a third, show that the tap toggles the menu. The close-all must
// reset the card's own state too: if it only hid the buttons, the next tap would close instead of
// open.
TEST_F(Collection, ATapClosesAnOpenMenuAndTheNextOpensItAgainAlsoAfterCloseAll) {
    open({});
    tapCard(2);
    EXPECT_TRUE(card(2).cardShow);
    EXPECT_TRUE(shown(2, "InfoButton"));
    tapCard(2);
    EXPECT_FALSE(card(2).cardShow);
    EXPECT_FALSE(shown(2, "InfoButton"));
    tapCard(2);
    EXPECT_TRUE(card(2).cardShow);

    engine::LogCapture log;
    // Nothing but the background takes a tap on the caption.
    screen.tapAt(screen.screenPointOf(screen.at("Screen/TeamCaption")));
    EXPECT_TRUE(log.contains(engine::LogLevel::Message, "Close all"));
    EXPECT_FALSE(card(2).cardShow);
    EXPECT_FALSE(shown(2, "InfoButton"));
    tapCard(2);
    EXPECT_TRUE(card(2).cardShow) << "one tap opens it after the close-all";

    // Card 2 is left open on purpose, so this tap has to do two things at once: open its own menu
    // and close the other.
    tapCard(0);
    EXPECT_FALSE(card(2).cardShow) << "opening one card's menu closes the others";
    EXPECT_TRUE(card(0).cardShow);
}

TEST_F(Collection, ATapBesideAnOpenMenusLowestPlacesClosesItAndReachesNothingBeneath) {
    // Hero 3, owned, upgradable and outside the deck, shows all three places;
    // its lowest hangs over the back and go controls.
    open({{"Hero_3_Level", 1}, {"xpLevel", 20}, {"coins", 5000}, {"isToLevel", 1}});
    tapCard(3);
    ASSERT_TRUE(shown(3, "UpgradeButton"));
    EXPECT_FLOAT_EQ(heightOf(3, "UpgradeButton"), HeroCard::kThirdPlace);
    engine::Vec2 go = screen.screenPointOf(screen.at("Screen/GoButton"));
    // The tap goes to a point and not to the control's path, so whatever lies uppermost there
    // receives it. Had go received it, the scene would have changed.
    screen.tapAt(go);
    EXPECT_FALSE(card(3).cardShow) << "the tap closed the menu";
    EXPECT_EQ(screen.activeScene(), "ChooseHeroes") << "and did not reach the go control under the band";

    // Beside and above the band the other cards answer as before.
    tapCard(0);
    ASSERT_TRUE(card(0).cardShow);
    tapCard(1);
    EXPECT_FALSE(card(0).cardShow);
    EXPECT_TRUE(card(1).cardShow);
}

TEST_F(Collection, Hero3IntoSlot2TakesTheDeckPlaceOfHero1AndTheBattleUsesIt) {
    // lastLevelCosen selects the level that go starts, here Level1. Hero 3 is saved at level 2 so
    // that its level in the slot and in battle can be told from the default 1.
    open({{"Hero_3_Level", 2}, {"isToLevel", 1}, {"lastLevelCosen", 1}});
    ASSERT_EQ(card(3).cardStat, Stat::opened);
    tapCard(3);
    // The change takes two steps. Use marks the hero as offered and outlines the slots; the deck
    // stays as it is until a slot is tapped.
    tapOnCard(3, "UseButton");
    EXPECT_TRUE(shown(3, "Outline")) << "the offered card is outlined";
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(screen.shown("Screen/DeckPanel/Slot" + std::to_string(n) + "/Outline"));

    screen.tap("Screen/DeckPanel/Slot2");
    EXPECT_EQ(card(1).cardStat, Stat::opened);
    EXPECT_EQ(card(1).heroData->getCardStatus(), 1);
    EXPECT_EQ(card(3).cardStat, Stat::inUse);
    EXPECT_EQ(card(3).heroData->getCardStatus(), 2);
    // Slot 2 is index 1, so {0, 1, 2} becomes {0, 3, 2}. Hero 1 falls back to opened: still owned,
    // no longer in use.
    EXPECT_EQ(status().deckPlayers, (std::array<int, 3>{0, 3, 2}));
    EXPECT_EQ(slot(2).heroId, 3);
    EXPECT_EQ(screen.text("Screen/DeckPanel/Slot2/LevelDisplay"), "Level 2");
    EXPECT_FALSE(shown(3, "Outline"));
    for (int n = 1; n <= 3; ++n) EXPECT_FALSE(screen.shown("Screen/DeckPanel/Slot" + std::to_string(n) + "/Outline"));

    screen.tap("Screen/GoButton");
    EXPECT_EQ(screen.activeScene(), "Level1");
    // The deck reaches the battle through the saved keys, and player2 is the key of slot 2.
    EXPECT_EQ(screen.t.prefs.getInt("player2"), 3);
    screen.t.run(1);
    // A multiset keeps duplicates. With a plain set, a hero fielded twice would go unnoticed.
    std::multiset<int> fighting;
    for (engine::EntityRef hero : game::BattleManager::Instance(screen.world)->getHeroes()) {
        auto data = hero->getComponent<game::HeroDataManage>()->GetData();
        fighting.insert(data->getHeroId());
        if (data->getHeroId() == 3) {
            EXPECT_EQ(hero->getComponentInChildren<game::Health>()->GetCurrentHealth(), 18 + 2)
                << "at the saved level 2: base 18, 2 a level";
        }
    }
    EXPECT_EQ(fighting, (std::multiset<int>{0, 2, 3}));
}

TEST_F(Collection, ASlotTapWithoutAUseControlOrAfterACancelledChangeDoesNothing) {
    open({{"Hero_3_Level", 1}});
    // No Use has been tapped, so no hero is offered and the slot has nothing to take.
    screen.tap("Screen/DeckPanel/Slot1");
    EXPECT_EQ(status().deckPlayers, (std::array<int, 3>{0, 1, 2}));

    tapCard(3);
    tapOnCard(3, "UseButton");
    // Card 5 is locked here, so even a card that could not join the deck ends the pending change.
    // The slot tap that follows must then find no hero offered.
    tapCard(5);  // any card cancels the change
    EXPECT_FALSE(shown(3, "Outline"));
    EXPECT_FALSE(screen.shown("Screen/DeckPanel/Slot1/Outline"));
    screen.tap("Screen/DeckPanel/Slot1");
    EXPECT_EQ(status().deckPlayers, (std::array<int, 3>{0, 1, 2}));
    EXPECT_EQ(slot(1).heroId, 0);
}

// Both values of isToLevel are run because back has to work whether or not the collection was
// opened on the way to a level.
TEST_F(Collection, TheGoControlShowsOnlyForALevelAndBackLeadsHome) {
    for (int toLevel : {0, 1}) {
        CollectionScreen fixture;
        fixture.open({{"isToLevel", toLevel}});
        EXPECT_EQ(fixture.screen.shown("Screen/GoButton"), toLevel == 1) << toLevel;
        fixture.screen.tap("Screen/BackButton");
        EXPECT_EQ(fixture.screen.activeScene(), "HomeMenu") << toLevel;
    }
}

TEST_F(Collection, GoStartsLevelNAtBuildIndexNPlus7AndEndsTheMenusMusicForTheLevels) {
    // The store is filled without opening the collection, since this test must enter through the
    // home menu. Level 4 gives build index 4 + 7 = 11.
    prepare({{"isToLevel", 1}, {"lastLevelCosen", 4}});
    screen.open("HomeMenu");  // its manager is kept across loads: the menus' music
    ASSERT_TRUE(game::SoundManager::Instance(screen.world));
    // The reference is kept to be tested at the end: an EntityRef turns false once its entity is
    // gone, so it can be asked about safely after the scene change.
    engine::EntityRef menus = game::SoundManager::Instance(screen.world)->entityRef();
    screen.open("ChooseHeroes");
    ASSERT_TRUE(game::SoundManager::Instance(screen.world));
    EXPECT_EQ(game::SoundManager::Instance(screen.world)->entityRef(), menus) << "the music goes on into the collection";
    screen.tap("Screen/GoButton");
    EXPECT_EQ(screen.world.scenes().activeBuildIndex(), 11);
    EXPECT_EQ(screen.activeScene(), "Level4");
    ASSERT_TRUE(game::SoundManager::Instance(screen.world));
    // The instance must be the manager found by name in the level. Together with the next check
    // this rules out that the menus' manager lives on beside it or in its place.
    EXPECT_EQ(&game::SoundManager::Instance(screen.world)->entity(), screen.world.findByName("SoundManager"))
        << "the level's own manager";
    EXPECT_FALSE(menus) << "the menus' manager is gone";
}

TEST_F(Collection, PortraitsAndFamilyIconsFollowTheTableByHero) {
    open({});
    GameStatus& gs = status();
    const char* portraits[] = {"s1", "s2", "s3", "s4", "s5", "s6"};
    engine::PictureRef* pictures[] = {&gs.s1, &gs.s2, &gs.s3, &gs.s4, &gs.s5, &gs.s6};
    // The real picture paths are overwritten with short labels, one for each field, so a wrong
    // choice of field shows up by name even if two fields held the same picture.
    for (int i = 0; i < 6; ++i) pictures[i]->path = portraits[i];
    gs.f1.path = "f1";
    gs.f2.path = "f2";
    // hero: portrait, family on its card, family on a slot
    const struct {
        // Card and slot have separate family tables, and they disagree for two heroes: hero 4 is
        // f2 on its card and f1 on a slot, hero 5 the other way round. Merging the two lookups
        // would break these rows.
        int id;
        const char* portrait;
        const char* cardFamily;
        const char* slotFamily;
    } table[] = {{0, "s1", "f1", "f1"}, {1, "s2", "f2", "f2"}, {2, "s3", "f1", "f1"},
                 {3, "s4", "f1", "f1"}, {4, "s5", "f2", "f1"}, {5, "s6", "f1", "f2"}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.id);
        // The card drew itself when the screen opened, before the labels were set, so it has to be
        // drawn again to pick them up.
        card(row.id).updateDisplay();
        EXPECT_EQ(card(row.id).profileImage->picture.path, row.portrait);
        EXPECT_EQ(card(row.id).familyImage->picture.path, row.cardFamily);
        // The slot is loaded directly, without a change of deck, so one slot can show each of the
        // six heroes in turn.
        slot(1).LoadChosenHeroCard(row.id);
        EXPECT_EQ(slot(1).profileImage->picture.path, row.portrait);
        EXPECT_EQ(slot(1).familyImage->picture.path, row.slotFamily);
    }
    // An id outside the table is no error: both lookups fall through to their last choice, the one
    // hero 5 gets as well.
    EXPECT_EQ(game::slotFamilyIcon(gs, 42).path, "f2") << "any other id";
    EXPECT_EQ(game::heroPortrait(gs, 42).path, "s6");
}

TEST_F(Collection, CardsAreTintedByOwnershipAndTheStateFollowsTheSavedLevelsNotTheAsset) {
    open({{"Hero_3_Level", 1}});
    // The colour is compared exactly, so it is written as the same fractions of 255 and not as
    // rounded decimals.
    const engine::Color grey{120 / 255.0f, 120 / 255.0f, 120 / 255.0f, 105 / 255.0f};
    EXPECT_EQ(card(3).profileImage->color, engine::Color::white()) << "bought before: owned, whatever the asset says";
    EXPECT_EQ(card(3).cardStat, Stat::opened);
    EXPECT_EQ(card(5).profileImage->color, grey);
    EXPECT_EQ(card(5).cardStat, Stat::locked);
    EXPECT_EQ(card(0).cardStat, Stat::inUse);
}

TEST_F(Collection, AHeroAtItsLastLevelShowsMaxAndNeitherUpgradeNorPrice) {
    // Player level and coins are far above any need, so the missing upgrade can be due only to the
    // hero having no further price.
    open({{"Hero_3_Level", 5}, {"xpLevel", 20}, {"coins", 5000}});  // five prices: levels 0 to 4 have one
    EXPECT_TRUE(shown(3, "MaxMark"));
    EXPECT_FALSE(shown(3, "UpgradeButton"));
    EXPECT_FALSE(shown(0, "MaxMark"));
    tapCard(3);
    EXPECT_FALSE(shown(3, "UpgradeButton"));
    // The last level ends the upgrades, not the use: a hero outside the deck can still be put into
    // it.
    EXPECT_TRUE(shown(3, "UseButton"));
    tapOnCard(3, "InfoButton");
    EXPECT_TRUE(shown(3, "InfoPanel"));
    EXPECT_EQ(screen.text(cardPath(3) + "/InfoPanel/Rows/Level/Value"), "5");
    EXPECT_FALSE(shown(3, "InfoPanel/Rows/Upgrade")) << "no price to show";
    screen.tap(cardPath(3) + "/InfoPanel");
    EXPECT_FALSE(shown(3, "InfoPanel")) << "a tap on the panel closes it";
}

TEST_F(Collection, TheInfoPanelShowsTheHerosValuesAndTheNextUpgrade) {
    // Player level 2 is below the 3 that the upgrade needs, so no upgrade is ready. The panel must
    // still tell what the next one requires.
    open({{"xpLevel", 2}});  // hero 0 at level 1: 150 coins from player level 3
    tapCard(0);
    tapOnCard(0, "InfoButton");
    const std::string rows = cardPath(0) + "/InfoPanel/Rows/";
    // Hero 0 at level 1: its base values.
    EXPECT_EQ(screen.text(rows + "Level/Value"), "1");
    EXPECT_EQ(screen.text(rows + "Damage/Value"), "3");
    EXPECT_EQ(screen.text(rows + "Health/Value"), "20");
    EXPECT_EQ(screen.text(rows + "Speed/Value"), "2.5");
    EXPECT_EQ(screen.text(rows + "Upgrade/NeedsLevel/Value"), "3");
    EXPECT_EQ(screen.text(rows + "Upgrade/Price/Value"), "150");
    EXPECT_TRUE(shown(0, "InfoPanel/Rows/Upgrade"));
}

// An open menu's buttons stand over no other control of the screen: the back
// and go controls under a bottom-row card's third place make way while it is
// used, and come back as they were when it closes.
TEST_F(Collection, AnOpenMenuStandsOverNoOtherControlAndTheControlsUnderItComeBackAsTheyWere) {
    // Two settings by six cards make twelve fresh screens, so the controls are checked under every
    // card, both with go shown and with go hidden by the screen.
    for (int toLevel : {0, 1}) {
        for (int id = 0; id < 6; ++id) {
            SCOPED_TRACE(fmt::format("isToLevel {}, card {}", toLevel, id));
            CollectionScreen fixture;
            // Heroes 3 to 5 are owned and outside the deck, so with level 20 and 5000 coins their
            // menus can fill the three places. Heroes 0 to 2 are in the deck and have the shorter
            // menu.
            fixture.open({{"Hero_3_Level", 1}, {"Hero_4_Level", 1}, {"Hero_5_Level", 1}, {"xpLevel", 20},
                          {"coins", 5000}, {"isToLevel", toLevel}});
            auto& s = fixture.screen;
            // Recorded before the menu opens. The test compares with these values after closing,
            // so a control hidden from the start must not be switched on.
            const bool backBefore = s.shown("Screen/BackButton"), goBefore = s.shown("Screen/GoButton");
            fixture.tapCard(id);
            const engine::Entity& card = s.at(CollectionScreen::cardPath(id));
            std::optional<engine::View> view = s.presentation.mainView();
            // The rectangle as laid out for the current viewport. Both images go through the same
            // call, which makes their coordinates comparable. The placement is dereferenced
            // unchecked, so it is asked for only after the picture test.
            auto rectOf = [&](const engine::UIImage& image) {
                return image.placement(s.presentation.viewport(), view ? &*view : nullptr)->rect;
            };
            for (auto* button : s.world.findComponents<engine::Button>()) {
                const engine::Entity& e = button->entity();
                auto* image = e.getComponent<engine::UIImage>();
                if (e.parent() != &card || !image || !image->picture) continue;  // the card's shown menu buttons
                const engine::ScreenRect mine = rectOf(*image);
                for (auto* other : s.world.findComponents<engine::Button>()) {
                    const engine::Entity& o = other->entity();
                    auto* picture = o.getComponent<engine::UIImage>();
                    // The open card and all that belongs to it are left out, as its buttons
                    // naturally lie on it. Controls without a picture are passed over, too.
                    if (o.isDescendantOf(card) || &o == &card || !picture || !picture->picture) continue;
                    const engine::ScreenRect r = rectOf(*picture);
                    // The comparisons are strict, so rectangles that merely touch do not overlap.
                    // Spans 0 to 10 and 10 to 20 share an edge, and 10 < 10 is false.
                    const bool overlap = mine.x < r.x + r.w && r.x < mine.x + mine.w && mine.y < r.y + r.h &&
                                         r.y < mine.y + mine.h;
                    EXPECT_FALSE(overlap) << e.name() << " stands over " << o.name();
                }
            }
            fixture.tapCard(id);
            // The closing is asserted first, because the comparison with the earlier state means
            // nothing while the menu is still open.
            ASSERT_FALSE(fixture.card(id).cardShow);
            EXPECT_EQ(s.shown("Screen/BackButton"), backBefore);
            EXPECT_EQ(s.shown("Screen/GoButton"), goBefore) << "go stays hidden where the screen hid it";
        }
    }
}

// A price the coins do not reach: the button looks disabled, and a tap on it
// says so on the card besides the log line, and changes nothing; a price
// they reach looks and works as always.
TEST_F(Collection, APriceTheCoinsDoNotReachIsDrawnDisabledAndATapOnItSaysNotEnoughCoins) {
    const Store buyHero0{{"Hero_0_Level", 0}, {"player1", 3}, {"Hero_3_Level", 1}};  // 100 to buy
    const struct {
        const char* what;
        Store store;
        int coins;
        int id;
        const char* button;
        bool payable;
    } cases[] = {
        {"buy for 100 with 90", buyHero0, 90, 0, "BuyButton", false},
        {"buy for 100 with 100", buyHero0, 100, 0, "BuyButton", true},
        {"upgrade for 150 with 149", {}, 149, 1, "UpgradeButton", false},
        {"upgrade for 150 with 150", {}, 150, 1, "UpgradeButton", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CollectionScreen fixture;
        // The table is const and two rows share one base store, so the coins are put into a copy.
        Store store = c.store;
        store["coins"] = c.coins;
        fixture.open(store);
        auto& s = fixture.screen;
        const std::string button = cardPath(c.id) + "/" + c.button;
        ASSERT_TRUE(s.shown(button)) << "offered without a tap";
        EXPECT_EQ(s.at(button).getComponent<engine::UIImage>()->picture.path,
                  c.payable ? "art/ui/button_wide.png" : "art/ui/button_wide_disabled.png");
        const engine::Color label = s.at(button + "/Label").getComponent<engine::UIText>()->color;
        EXPECT_EQ(label == engine::Color::white(), c.payable) << "the text greys with the picture";
        EXPECT_EQ(s.at(button + "/Coin").getComponent<engine::UIImage>()->color == engine::Color::white(), c.payable);
        // Hero 0 starts at level 0 and hero 1 at level 1. Remembering the level lets one
        // expectation serve both: plus one if paid, unchanged if not.
        const int levelBefore = fixture.status().heroLevels[c.id];

        engine::LogCapture log;
        s.tap(button);
        EXPECT_EQ(log.contains(engine::LogLevel::Message, "cant upgrade"), !c.payable) << log.joined();
        EXPECT_EQ(fixture.shown(c.id, "NoCoinsMessage"), !c.payable);
        EXPECT_EQ(fixture.status().heroLevels[c.id], levelBefore + (c.payable ? 1 : 0));
        // The payable rows hold exactly the price, so 0 coins is the right rest for buying and
        // upgrading alike.
        EXPECT_EQ(fixture.status().coins, c.payable ? 0 : c.coins);
        EXPECT_EQ(s.text("Screen/Bar/Coins/Value"), std::to_string(c.payable ? 0 : c.coins));
        if (c.payable) continue;
        EXPECT_EQ(s.text(cardPath(c.id) + "/NoCoinsMessage"), "Not enough coins");
        EXPECT_EQ(s.t.prefs.getInt("coins"), c.coins) << "nothing saved";
        // The time is read from the message component, so the test follows a change of its
        // duration. The extra 0.1 seconds carries the run past the end.
        s.t.runSeconds(s.at(cardPath(c.id)).getComponent<game::MenuMessage>()->seconds + 0.1);
        EXPECT_FALSE(fixture.shown(c.id, "NoCoinsMessage")) << "the message goes after a few seconds";
    }
}

// Each purchase changes the coins: every price shown is drawn again by what is left.
TEST_F(Collection, AfterAnUpgradeThePricesTheCoinsLeftDoNotReachLookDisabled) {
    // Heroes 1 and 2 upgrade for 150; hero 1's next, 250, from player level 5.
    open({{"coins", 250}, {"xpLevel", 5}});
    // Reads the look from the upgrade button's own component, so it answers for a card whether or
    // not its menu is open.
    auto disabled = [&](int id) { return engine::componentOf<game::DisabledLook>(card(id).upgradeB)->disabled(); };
    ASSERT_TRUE(shown(1, "UpgradeButton") && shown(2, "UpgradeButton"));
    EXPECT_FALSE(disabled(1));
    EXPECT_FALSE(disabled(2));
    tapOnCard(1, "UpgradeButton");
    // 250 - 150 = 100, which is below both remaining prices: 150 for hero 2 and 250 for hero 1.
    // Hero 2's card was not tapped, so its button changes only if the other cards are redrawn too.
    ASSERT_EQ(status().coins, 100);
    EXPECT_TRUE(disabled(2)) << "150 is out of reach now";
    ASSERT_TRUE(shown(1, "UpgradeButton"));
    EXPECT_EQ(screen.text(cardPath(1) + "/UpgradeButton/Price"), "250");
    EXPECT_TRUE(disabled(1)) << "and so is the next upgrade of the hero just upgraded";
}

// Every card and its information panel name the hero, and no line shows a
// stand-in for a value it has not: a hero to buy tells its player level to
// buy, a hero at its top level says so instead of a next price.
TEST_F(Collection, EveryCardAndInfoPanelNamesItsHeroAndShowsNoStandIn) {
    const char* names[] = {"Candy Knight", "Lollipop Mage", "Gummy Brawler",
                           "Cupcake Archer", "Jelly Healer", "Chocolate Tank"};
    // One store covers the kinds of card: hero 3 at its top level, hero 1 with upgrades behind it,
    // heroes 0 and 2 at their first level, heroes 4 and 5 not yet bought.
    const Store store{{"Hero_1_Level", 3}, {"Hero_3_Level", 5}, {"xpLevel", 5}, {"coins", 5000}};
    for (int id = 0; id < 6; ++id) {
        SCOPED_TRACE(names[id]);
        CollectionScreen fixture;
        fixture.open(store);
        auto& s = fixture.screen;
        EXPECT_EQ(s.text(cardPath(id) + "/NameTag"), names[id]);
        fixture.tapCard(id);
        fixture.tapOnCard(id, "InfoButton");
        ASSERT_TRUE(fixture.shown(id, "InfoPanel"));
        const std::string panel = cardPath(id) + "/InfoPanel/";
        EXPECT_EQ(s.text(panel + "Name"), names[id]);
        for (auto* text : s.at(cardPath(id)).getComponentsInChildren<engine::UIText>()) {
            // Texts that are switched off may hold anything, since the player does not see them.
            if (!text->entity().activeInHierarchy()) continue;
            EXPECT_FALSE(text->text.empty() || text->text.find('-') != std::string::npos)
                << text->entity().name() << " shows \"" << text->text << "\"";
        }
        // The flags follow from the store above: hero 3 has no sixth level to buy, and heroes 4
        // and 5 have no saved level.
        const bool top = id == 3, toBuy = id >= 4;
        EXPECT_EQ(fixture.shown(id, "InfoPanel/Rows/TopLevel"), top);
        EXPECT_EQ(fixture.shown(id, "InfoPanel/Rows/Upgrade"), !top);
        if (!top) {
            EXPECT_EQ(s.text(panel + "Rows/Upgrade/NeedsLevel/Caption"),
                      toBuy ? "Buy at player level" : "Next at player level");
        }
    }
    // A further screen for exact values. The stats are read from the card's face before any menu
    // opens, then the panel of hero 4, which is still to buy.
    CollectionScreen mage;
    mage.open(store);
    EXPECT_EQ(mage.screen.text(cardPath(1) + "/Stats/Damage"), "3.4") << "2.6 + 2 x 0.4, not 3.3999999";
    EXPECT_EQ(mage.screen.text(cardPath(4) + "/Stats/Health"), "22.5");
    mage.tapCard(4);
    mage.tapOnCard(4, "InfoButton");
    EXPECT_EQ(mage.screen.text(cardPath(4) + "/InfoPanel/Rows/Upgrade/NeedsLevel/Value"), "5") << "its stars to buy";
    EXPECT_EQ(mage.screen.text(cardPath(4) + "/InfoPanel/Rows/Upgrade/Price/Value"), "500");
}

// The caption's steps are the screen's: a tap on a hero brings the Use
// button it names, and Use then a slot puts the hero into the team.
TEST_F(Collection, TheTeamCaptionTellsTheStepsByTheButtonsTheyTake) {
    open({{"Hero_3_Level", 1}});
    // Read once, before any tap, so the steps are followed from what the player sees on entering
    // the screen.
    const std::string caption = screen.text("Screen/TeamCaption");
    EXPECT_NE(caption.find("tap a hero"), std::string::npos) << caption;
    EXPECT_FALSE(shown(3, "UseButton")) << "no Use before a hero is tapped";
    tapCard(3);
    ASSERT_TRUE(shown(3, "UseButton"));
    // The name of the button is taken from the button itself. Renaming it without changing the
    // caption, or the reverse, therefore fails here.
    EXPECT_NE(caption.find("then " + screen.text(cardPath(3) + "/UseButton") + ", then a slot"), std::string::npos)
        << caption;
    tapOnCard(3, "UseButton");
    screen.tap("Screen/DeckPanel/Slot2");
    // The last step is carried out too, so the caption is held to what the taps really do: slot 2
    // is index 1 and now holds hero 3.
    EXPECT_EQ(status().deckPlayers[1], 3);
}
