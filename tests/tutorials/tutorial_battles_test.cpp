// The three tutorial battles of assets/scenes/, each played by taps as a new
// player plays it, from its first frame to the scene it leads to.
#include <gtest/gtest.h>

#include <string>

#include "battle/battle_manager.h"
#include "engine/core/clock.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "objectives/sugar_manager.h"
#include "tutorials/tutorial_manager.h"
#include "tutorials/tutorial_player.h"
#include "units/health.h"
#include "units/hero_unit.h"
#include "engine/ui/ui_image.h"

using engine::LogLevel;
using testing_support::TutorialPlayer;

namespace {

// The tests compare these with the panel's text character by character, line breaks included, so a
// changed wording in the scenes has to be changed here too. The first one is the manager's closing
// text, shown when no step is left.
constexpr const char* kLevelComplete = "Level complete! Proceed to next level";
constexpr const char* kTakeASweet = "Tap the sweet: its sugar pulls\nthe bar at the top your way.";
constexpr const char* kEnemiesTakeSugar = "Enemies take sugar too:\nwatch the bar move back.";
constexpr const char* kMoreSugarWins = "More sugar when the time runs out\nwins the battle. Tap to go on.";

// One signed number for both sides: the hero's sweets raise it and the enemy's lower it, so 0 is
// the middle.
float sugarScore(engine::World& world) { return world.findComponent<game::SugarManager>()->windMill; }

// How much of the tug-of-war bar is the player's.
float barFill(TutorialPlayer& player) {
    // The tests expect 0.5 at a score of 0, 0.55 at 10 and 0.45 at -10, which is 0.005 of the bar
    // per point of sugar.
    return player.at("ScoreBar/Frame/Bar/Fill").getComponent<engine::UIImage>()->fillAmount;
}

// An empty name stands for no selected unit, but the battle manager itself must exist, since its
// instance is used without a check.
std::string selectedHero(engine::World& world) {
    game::HeroUnit* unit = game::BattleManager::Instance(world)->currentUnit();
    return unit ? unit->entity().name() : "";
}

}  // namespace

TEST(TutorialBattles, TheFirstTeachesSelectingWalkingAndTheSugarThenFadesToTheSecond) {
    TutorialPlayer player;
    // Started before the scene opens, so the final error count includes whatever loading it logs.
    engine::LogCapture log;
    player.open("Tutorial1.1");
    EXPECT_EQ(player.explanation(), "Tap your hero to select it.");
    EXPECT_TRUE(player.shown("HintHero"));
    EXPECT_FALSE(player.shown("Goal"));
    EXPECT_FALSE(player.shown("HeroTurn")) << "no sweet to take before its step";
    EXPECT_FALSE(player.shown("EnemyTurn"));

    player.tapUnit("Hero");
    EXPECT_FALSE(player.shown("HintHero"));
    EXPECT_TRUE(player.shown("Goal")) << "the trigger step shows where to go";
    EXPECT_TRUE(player.shown("HintGoal"));
    EXPECT_EQ(player.explanation(), "Now tap the ring on the ground:\nyour hero walks there.");

    player.tapWorld(player.at("Goal").position().xy());
    // The text is the signal that a step is over: waiting for the next step's words, up to 5 s,
    // avoids fixing how long the walk takes.
    ASSERT_TRUE(player.runUntil([&] { return player.explanation() == kTakeASweet; }, 5)) << log.joined();
    EXPECT_TRUE(log.contains(LogLevel::Message, "Trigger with Hero"));
    EXPECT_FALSE(player.shown("Goal"));
    EXPECT_TRUE(player.shown("HeroTurn/Sweet"));
    EXPECT_TRUE(player.shown("HintSweet"));
    EXPECT_EQ(sugarScore(player.world), 0);
    EXPECT_FLOAT_EQ(barFill(player), 0.5f);

    player.tapWorld(player.at("HeroTurn/Sweet").position().xy());
    ASSERT_TRUE(player.runUntil([&] { return player.explanation() == kEnemiesTakeSugar; }, 5)) << log.joined();
    EXPECT_EQ(sugarScore(player.world), 10) << "the hero's sweet pulls the score its way";
    EXPECT_FLOAT_EQ(barFill(player), 0.55f);
    EXPECT_FALSE(player.shown("HintSweet"));
    EXPECT_TRUE(player.shown("EnemyTurn/Thief"));

    // The enemy walks onto its sweet by itself.
    ASSERT_TRUE(player.runUntil([&] { return player.explanation() == kMoreSugarWins; }, 10)) << log.joined();
    // The hero's 10 less the enemy's 20 gives -10, so the bar ends below the middle at 0.45.
    EXPECT_EQ(sugarScore(player.world), -10) << "the enemy's sweet pulls it back, past the middle";
    EXPECT_FLOAT_EQ(barFill(player), 0.45f);
    const auto* thief = engine::componentOf<game::Health>(player.at("EnemyTurn/Thief").ref(), engine::Search::InChildren);
    ASSERT_NE(thief, nullptr);
    EXPECT_EQ(thief->GetCurrentHealth(), thief->GetMaxHealth()) << "the hero on its sweet is out of the enemy's reach";

    player.tapWorld(player.at("Hero").position().xy());
    ASSERT_TRUE(player.runUntil([&] { return player.explanation() == kLevelComplete; }, 2)) << log.joined();
    EXPECT_TRUE(player.shown("TutorialPanel/WellDone")) << "the last step's bubble stays during the fade";
    ASSERT_TRUE(player.runUntil([&] { return player.activeScene() == "Tutorial2"; }, 1.5));
    EXPECT_EQ(log.errorCount(), 0u) << log.joined();
}

TEST(TutorialBattles, TheSecondExplainsTheCommandPointsTeachesAttackingAndAfterTheThirdKillFadesToTheThird) {
    TutorialPlayer player;
    engine::LogCapture log;
    player.open("Tutorial2");
    EXPECT_EQ(player.explanation(), "Every order costs points.\nThey refill over time. No points?\nWait a moment. Tap to go on.");
    ASSERT_TRUE(player.shown("TutorialPanel/PointsHints/Hand"));
    EXPECT_EQ(player.screenPointOf(player.at("TutorialPanel/PointsHints/Hand")), (engine::Vec2{63.5f, 911}))
        << "the hand's fingertip on the points meter at the bottom-left corner";
    ASSERT_TRUE(player.shown("TutorialPanel/PointsHints/NoPoints"));
    player.t.runSeconds(3);
    EXPECT_TRUE(player.shown("TutorialPanel/PointsHints/NoPoints")) << "the sample marker stays while the step waits";

    // This tap does two jobs: it completes the points step and selects the hero, and the selection
    // is needed below because defeat only taps the enemy.
    player.tapUnit("Hero");
    EXPECT_FALSE(player.shown("TutorialPanel/PointsHints"));
    EXPECT_EQ(player.explanation(), "Tap an enemy: your hero goes and attacks it.");
    // Carrot2 goes first, and the next step's text is checked right after it; it would not hold
    // after the third kill, where the closing text replaces it.
    for (const char* carrot : {"Carrot2", "Carrot1", "Carrot3"}) {
        SCOPED_TRACE(carrot);
        ASSERT_TRUE(player.defeat(carrot, 15)) << log.joined();
        // Wrapped in a string so that the characters are compared and not the addresses of two
        // literals.
        if (std::string(carrot) == "Carrot2") {
            EXPECT_EQ(player.explanation(), "Defeat all three!\nTap the next one when one falls.");
        }
    }
    // Each kill logs one line and the last one alone logs the other, so the counts show that no
    // carrot was counted twice.
    EXPECT_EQ(log.count(LogLevel::Message, "working"), 3u);
    EXPECT_EQ(log.count(LogLevel::Message, "YAY"), 1u);
    EXPECT_EQ(player.explanation(), kLevelComplete);
    ASSERT_TRUE(player.runUntil([&] { return player.activeScene() == "Tutorial3.1"; }, 1.5));
    EXPECT_EQ(log.errorCount(), 0u) << log.joined();
}

TEST(TutorialBattles, TheThirdStopsForTheIconOpensTheGateAndAfterTheGuardsFadesToTheTutorialHomeMenu) {
    TutorialPlayer player;
    engine::LogCapture log;
    player.open("Tutorial3.1");
    engine::Clock& clock = player.world.clock();
    player.t.runSeconds(0.3);
    // Time scale 0 stops the battle but not real time, so the pointer input still settles the tap
    // on the icon that sets the scale back to 1.
    EXPECT_EQ(clock.timeScale(), 0.0f) << "the battle stops a moment after it began";
    EXPECT_EQ(player.text("TutorialPanel/UIPart1"), "The battle waits for you.\nTap the icon of the hero in the ring.");

    player.tapControl("BattleManager/UIManager/HeroIcon 2");
    EXPECT_EQ(clock.timeScale(), 1.0f);
    EXPECT_EQ(selectedHero(player.world), "Hero2");
    EXPECT_FALSE(player.shown("Part1"));
    EXPECT_TRUE(player.shown("Part2"));
    EXPECT_TRUE(player.shown("TutorialPanel/UIPart2"));

    // The icon left Hero2 selected, so a tap on the ground sends that hero to this point by the
    // gate.
    player.tapWorld({1.2f, -2.2f});
    ASSERT_TRUE(player.runUntil([&] { return !player.shown("Blocker"); }, 5)) << "a hero at the gate opens part 3";
    EXPECT_TRUE(player.shown("Part3"));
    EXPECT_FALSE(player.shown("Part2"));
    EXPECT_EQ(player.explanation(), "The way is open! Cross the line\nand defeat both guards.");

    player.tapWorld({1.2f, 0.5f});
    // The flag is watched in the store because crossing the line writes it while the scene is
    // still running, before the guards have fallen.
    ASSERT_TRUE(player.runUntil([&] { return player.t.prefs.getInt("FinishedTutorial") == 1; }, 5));
    EXPECT_FALSE(player.shown("Part3/FinishRibbon"));
    ASSERT_TRUE(player.defeatTheGuards()) << log.joined();
    EXPECT_EQ(player.explanation(), kLevelComplete);
    ASSERT_TRUE(player.runUntil([&] { return player.activeScene() == "TutorialHomeMenu"; }, 1.5));
    EXPECT_EQ(log.errorCount(), 0u) << log.joined();
}
