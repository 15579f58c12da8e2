// The tutorial menus of assets/scenes/: the tutorial home menu's level
// buttons, the tutorial cards with their fixed values, and the menu
// tutorial's three arrows that end in the real collection.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/ui_image.h"
#include "progress/game_status.h"
#include "progress/menu_screen.h"
#include "tutorials/hero_card_tutorial.h"

using engine::LogLevel;
using game::HeroCard;
using testing_support::MenuScreen;

namespace {

// The store as the first three tutorial scenes leave a new player.
void afterTheBattleTutorials(engine::PrefsStore& store) {
    // The 200 coins are exactly what card 0 asks for its upgrade, so paying it once leaves 0, and
    // the player level of 3 makes the level gained by it show as 4.
    store.setInt("coins", 200);
    store.setInt("xpLevel", 3);
    store.setInt("tutorialPlayed", 1);
    store.setInt("FinishedTutorial", 1);
    // The keys count from 1 and the values from 0: player1 holds 0, player2 holds 1 and player3
    // holds 2, which puts hero 0 into the first slot of the deck.
    for (int slot = 0; slot < 3; ++slot) store.setInt("player" + std::to_string(slot + 1), slot);
}

// Looks the card up anew on each call and dereferences the component without a check, so the scene
// with that card must be open and the id must be one of its cards.
HeroCard& cardOf(MenuScreen& screen, int id) {
    return *screen.at("Screen/Card" + std::to_string(id)).getComponent<HeroCard>();
}

}  // namespace

TEST(MenuTutorial, TutorialCardsShowTheirFixedValuesAndCard0ItsUpgradeFor200) {
    MenuScreen screen;
    afterTheBattleTutorials(screen.t.prefs);
    screen.open("TutorialChooseHeroes");
    struct Case {
        int id;
        const char *health, *damage;
        HeroCard::cardStatus card;
        HeroCard::upgradeStatus upgrade;
        int cost;
    } cases[] = {{0, "5", "4", HeroCard::cardStatus::inUse, HeroCard::upgradeStatus::ready, 200},
                 {1, "3", "6", HeroCard::cardStatus::inUse, HeroCard::upgradeStatus::notReady, 300},
                 {2, "6", "2", HeroCard::cardStatus::opened, HeroCard::upgradeStatus::notReady, 400},
                 {5, "6", "2", HeroCard::cardStatus::opened, HeroCard::upgradeStatus::notReady, 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const std::string card = "Screen/Card" + std::to_string(c.id);
        EXPECT_EQ(screen.text(card + "/LevelDisplay"), "Level 1");
        EXPECT_EQ(screen.text(card + "/Stats/Health"), c.health);
        EXPECT_EQ(screen.text(card + "/Stats/Damage"), c.damage);
        EXPECT_EQ(cardOf(screen, c.id).cardStat, c.card);
        EXPECT_EQ(cardOf(screen, c.id).upgradeStat, c.upgrade);
        EXPECT_EQ(cardOf(screen, c.id).upgradeCost, c.cost);
        EXPECT_EQ(screen.shown(card + "/UpgradeButton"), c.upgrade == HeroCard::upgradeStatus::ready);
        EXPECT_EQ(cardOf(screen, c.id).heroData, nullptr) << "no hero data";
    }
    EXPECT_EQ(screen.text("Screen/Card0/UpgradeButton/Price"), "200");

    screen.tap("Screen/Card0/Portrait");
    screen.tap("Screen/Card0/InfoButton");
    ASSERT_TRUE(screen.shown("Screen/Card0/InfoPanel"));
    const std::string rows = "Screen/Card0/InfoPanel/Rows/";
    EXPECT_EQ(screen.text(rows + "Level/Value"), "1");
    EXPECT_EQ(screen.text(rows + "Damage/Value"), "4");
    EXPECT_EQ(screen.text(rows + "Health/Value"), "5");
    EXPECT_FALSE(screen.shown(rows + "Speed")) << "a value the card has not is left out";
    EXPECT_FALSE(screen.shown(rows + "Upgrade/NeedsLevel")) << "no player level to reach on a tutorial card";
    EXPECT_EQ(screen.text(rows + "Upgrade/Price/Value"), "200");
    // The hidden speed row still has a position, and it serves as the measure here: the price row
    // must stand at exactly that point.
    EXPECT_EQ(screen.at(rows + "Upgrade/Price").localPosition(), screen.at(rows + "Speed").localPosition())
        << "the price closes the gap of the lines left out";
    EXPECT_EQ(screen.text("Screen/Card0/InfoPanel/Name"), "Candy Knight");
    EXPECT_EQ(screen.text("Screen/Card0/NameTag"), "Candy Knight") << "the name is the one thing from the data";
}

// From the tutorial home menu by taps: level 1, the card, Info, close, Upgrade;
// then the real collection with its go control and the upgrade paid.
TEST(MenuTutorial, TheArrowsLeadThroughCard0ToTheCollectionWithItsUpgradePaid) {
    MenuScreen screen;
    // Captured from before the first scene loads, so that the error count at the end covers the
    // scene changes as well.
    engine::LogCapture log;
    afterTheBattleTutorials(screen.t.prefs);
    screen.open("TutorialHomeMenu");
    EXPECT_TRUE(screen.shown("TutorialPanel/HintLevel1"));
    screen.tap("Menu/Level1");
    ASSERT_EQ(screen.activeScene(), "TutorialChooseHeroes");
    EXPECT_TRUE(screen.shown("MenuTutorial/Arrow1"));
    EXPECT_FALSE(screen.shown("Screen/GoButton"));
    EXPECT_FALSE(screen.shown("Screen/BackButton"));

    screen.tap("Screen/Card0/Portrait");
    EXPECT_FALSE(screen.shown("MenuTutorial/Arrow1"));
    EXPECT_TRUE(screen.shown("MenuTutorial/Arrow2"));
    screen.tap("Screen/Card0/Portrait");  // closes the menu again; part 2 runs once
    EXPECT_TRUE(screen.shown("MenuTutorial/Arrow2"));
    // Taps on the portrait toggle the menu: the first opened it, the second closed it, and this
    // third one opens it again so that the info button can be tapped.
    screen.tap("Screen/Card0/Portrait");
    screen.tap("Screen/Card0/InfoButton");
    EXPECT_FALSE(screen.shown("MenuTutorial/Arrow2"));
    EXPECT_TRUE(screen.shown("MenuTutorial/Arrow3"));
    screen.tap("Screen/Card0/InfoPanel");
    EXPECT_FALSE(screen.shown("Screen/Card0/InfoPanel"));
    EXPECT_FALSE(screen.shown("MenuTutorial/Arrow2")) << "part 2 does not come back";
    ASSERT_TRUE(screen.shown("Screen/Card0/UpgradeButton"));
    screen.tap("Screen/Card0/UpgradeButton");

    ASSERT_EQ(screen.activeScene(), "ChooseHeroes");
    EXPECT_EQ(screen.t.prefs.getInt("FinishedMenuTutorial"), 1);
    EXPECT_TRUE(screen.shown("Screen/GoButton")) << "entered to play level 1";
    EXPECT_EQ(screen.t.prefs.getInt("lastLevelCosen"), 1);
    // The default of -1 keeps a missing key apart from a balance paid down to 0.
    EXPECT_EQ(screen.t.prefs.getInt("coins", -1), 0) << "the upgrade cost its 200";
    EXPECT_EQ(screen.t.prefs.getInt("xpLevel"), 4);
    EXPECT_EQ(screen.t.prefs.getInt("Hero_0_Level"), 2);
    EXPECT_EQ(screen.text("Screen/Card0/LevelDisplay"), "Level 2") << "the real card has the level bought";
    EXPECT_EQ(screen.text("Screen/Bar/Coins/Value"), "0");
    EXPECT_EQ(log.count(LogLevel::Message, "cant upgrade"), 0u);
    EXPECT_EQ(log.errorCount(), 0u) << log.joined();
}

// The card's upgrade as the real card's: paid from the coins at the card's
// price, the hero and the player a level up, the store on the disk at once
// (no end of frame saves in this world); refused without the coins, with the
// card's message and the log line; and never past the hero's last level.
TEST(MenuTutorial, TheCardsUpgradeIsPaidAndSavedAtOnceOrRefusedAsInTheRealCollection) {
    const struct Case {
        const char* name;
        int coins, heroLevel;
        bool paid;
        const char* message;  // the card's, or "" for none
        const char* logLine;  // the refusal's, or "" for none
    } cases[] = {{"exactly the price", 200, 1, true, "", ""},
                 {"more than the price", 350, 1, true, "", ""},
                 {"one coin short", 199, 1, false, "Not enough coins", "cant upgrade"},
                 {"no coins", 0, 1, false, "Not enough coins", "cant upgrade"},
                 {"the hero at its last level", 5000, 5, false, "", "cant upgrade: Candy Knight is at the last level"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuScreen screen;
        afterTheBattleTutorials(screen.t.prefs);
        // These two replace or add to what the helper stored and must be in the store before the
        // scene opens, because the button's picture is checked right after that.
        screen.t.prefs.setInt("coins", c.coins);
        screen.t.prefs.setInt("Hero_0_Level", c.heroLevel);
        // The starting values go to the disk first; a refused upgrade is then checked against a
        // file that really holds them, not against an empty one.
        ASSERT_TRUE(screen.t.prefs.save());
        screen.open("TutorialChooseHeroes");
        // The picture depends on the coins alone: the hero at its last level with 5000 coins still
        // has the payable button, though the upgrade is refused.
        EXPECT_EQ(screen.at("Screen/Card0/UpgradeButton").getComponent<engine::UIImage>()->picture.path,
                  c.coins >= 200 ? "art/ui/button_wide.png" : "art/ui/button_wide_disabled.png")
            << "drawn payable or not as in the real collection";
        engine::LogCapture log;
        // The handler is called directly and the test runs no frame after it, so whatever the
        // checks below find must have been done within this call.
        cardOf(screen, 0).onUpgrade();

        // When paid, 350 coins become 150 and hero level 1 becomes 2; with 199 coins everything
        // stays, as does level 5 for the hero already at its last level.
        const int coins = c.paid ? c.coins - 200 : c.coins;
        const int heroLevel = c.paid ? c.heroLevel + 1 : c.heroLevel;
        const int xpLevel = c.paid ? 4 : 3;
        const game::GameStatus& status = *screen.at("GameStatus").getComponent<game::GameStatus>();
        EXPECT_EQ(status.coins, coins);
        EXPECT_EQ(status.heroLevels[0], heroLevel);
        EXPECT_EQ(status.xpLevel, xpLevel);
        // A second store on the same path reads back only what was written to the file, so a
        // change held just in memory would fail here.
        engine::PrefsStore onDisk(screen.t.prefs.path());
        onDisk.load();
        EXPECT_EQ(onDisk.getInt("coins", -1), coins);
        EXPECT_EQ(onDisk.getInt("Hero_0_Level", -1), heroLevel);
        EXPECT_EQ(onDisk.getInt("xpLevel", -1), xpLevel);

        // A refused card keeps its fixed Level 1 even where the stored hero is at level 5, while
        // the deck's slot further down shows the stored level in every case.
        EXPECT_EQ(screen.text("Screen/Card0/LevelDisplay"), c.paid ? "Level " + std::to_string(heroLevel) : "Level 1");
        EXPECT_EQ(screen.text("Screen/Bar/Coins/Value"), std::to_string(coins));
        EXPECT_EQ(screen.text("Screen/DeckPanel/Slot1/LevelDisplay"), "Level " + std::to_string(heroLevel))
            << "the deck's slot of hero 0 follows";
        if (*c.logLine) {
            EXPECT_TRUE(log.contains(LogLevel::Message, c.logLine)) << log.joined();
        }
        // At the last level the logged line starts with the same words but no card message is
        // expected, so this holds only if contains compares whole lines and not parts of them.
        EXPECT_EQ(log.contains(LogLevel::Message, "cant upgrade"), *c.message != '\0') << log.joined();
        EXPECT_EQ(screen.shown("Screen/Card0/NoCoinsMessage"), *c.message != '\0');
        if (*c.message) {
            EXPECT_EQ(screen.text("Screen/Card0/NoCoinsMessage"), c.message);
        }
        EXPECT_EQ(log.errorCount(), 0u) << log.joined();
    }
}

TEST(MenuTutorial, OnceDoneTheMenuTutorialSendsThePlayerStraightToTheCollection) {
    MenuScreen screen;
    afterTheBattleTutorials(screen.t.prefs);
    screen.t.prefs.setInt("FinishedMenuTutorial", 1);
    screen.open("TutorialChooseHeroes");
    // The flag is set before the scene opens, and one frame is enough for the change of scene to
    // have taken place.
    screen.t.run(1);
    EXPECT_EQ(screen.activeScene(), "ChooseHeroes");
}
