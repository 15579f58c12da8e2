// A panel that opens over the field by itself holds its buttons' taps for a
// moment: a finger that was giving orders at the instant of a win must not
// press a button the player has not seen yet, and after the wait the same tap
// works. Played on Level1's real end panel, opened as the countdown opens it.
#include <gtest/gtest.h>

#include "engine/core/entity.h"
#include "engine/ui/ui_button.h"
#include "progress/menu_screen.h"

namespace {

using testing_support::MenuScreen;

struct Level1EndPanel : testing::Test {
    MenuScreen screen;
    void SetUp() override {
        screen.open("Level1");
        screen.t.runSeconds(4);  // past the start countdown
        screen.at("EndPanel").setActive(true);
    }
    engine::Vec2 menuButton() { return screen.screenPointOf(screen.at("EndPanel/Content/MenuButton")); }
};

TEST_F(Level1EndPanel, ATapTheMomentThePanelShowsIsHeldAndTheSameTapWorksOnceItHasAppeared) {
    screen.t.run(1);  // the panel is drawn once
    screen.tapAt(menuButton());
    EXPECT_EQ(screen.activeScene(), "Level1");
    EXPECT_TRUE(screen.shown("EndPanel/Content")) << "the result stays on the screen";

    screen.t.runSeconds(0.5);
    screen.tap("EndPanel/Content/MenuButton");
    EXPECT_EQ(screen.activeScene(), "HomeMenu");
}

TEST_F(Level1EndPanel, TheWaitCountsRealTimeSinceThePanelStopsTheGameClock) {
    screen.t.runSeconds(0.6);
    EXPECT_EQ(screen.world.clock().timeScale(), 0.0f);
    screen.tap("EndPanel/Content/MenuButton");
    EXPECT_EQ(screen.activeScene(), "HomeMenu");
}

TEST_F(Level1EndPanel, AButtonThatWasOffBeforeThePanelShowedStaysOff) {
    screen.at("EndPanel").setActive(false);
    auto* again = screen.at("EndPanel/AgainButton").getComponent<engine::Button>();
    again->interactable = false;
    screen.at("EndPanel").setActive(true);
    screen.t.runSeconds(0.6);
    EXPECT_FALSE(again->interactable);
    EXPECT_TRUE(screen.at("EndPanel/Content/MenuButton").getComponent<engine::Button>()->interactable);
}

}  // namespace
