// The skip control of every tutorial scene: it marks both tutorials done and
// opens the home menu, with the coins and the rest of the progress as they were.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "tutorials/tutorial_player.h"

using testing_support::TutorialPlayer;

TEST(TutorialSkip, SkipFromEveryTutorialSceneLandsInTheHomeMenuWithTheFlagsSetAndNoCoinsLost) {
    struct Case {
        const char* scene;
        const char* skip;
    } cases[] = {{"Tutorial1.1", "TutorialPanel/SkipButton"},      {"Tutorial2", "TutorialPanel/SkipButton"},
                 {"Tutorial3.1", "TutorialPanel/SkipButton"},      {"TutorialHomeMenu", "TutorialPanel/SkipButton"},
                 {"TutorialChooseHeroes", "MenuTutorial/SkipButton"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        TutorialPlayer player;
        engine::LogCapture log;
        // As the opening scene leaves a first-time player.
        player.t.prefs.setInt("coins", 200);
        player.t.prefs.setInt("tutorialPlayed", 1);
        player.t.prefs.setInt("xpLevel", 3);
        player.open(c.scene);
        player.t.runSeconds(0.5);
        player.tap(c.skip);
        ASSERT_EQ(player.activeScene(), "HomeMenu");
        EXPECT_EQ(player.world.clock().timeScale(), 1.0f) << "the third tutorial's stop does not outlive it";
        EXPECT_EQ(player.t.prefs.getInt("FinishedTutorial"), 1);
        EXPECT_EQ(player.t.prefs.getInt("FinishedMenuTutorial"), 1);
        EXPECT_EQ(player.t.prefs.getInt("coins"), 200);
        EXPECT_EQ(player.t.prefs.getInt("xpLevel"), 3);
        EXPECT_EQ(player.text("Menu/Board/Coins/Value"), "200");
        EXPECT_EQ(log.errorCount(), 0u) << log.joined();
    }
}
