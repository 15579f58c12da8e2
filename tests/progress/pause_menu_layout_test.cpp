// The pause menu of a real battle (Level1) laid out with and without its quit
// control: where the application may not end (a browser page) the panel
// closes up under the remaining controls, with the same margins as the full
// menu and still centred on the field, instead of keeping an empty band.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/data/scene_manager.h"
#include "engine/ui/ui_element.h"
#include "progress/menu_screen.h"

using engine::ScreenRect;
using testing_support::MenuScreen;

namespace {

ScreenRect rectOf(MenuScreen& screen, const std::string& path) {
    auto* element = screen.at(path).getComponent<engine::UIElement>();
    return element->placement(screen.presentation.viewport(), nullptr)->rect;
}

struct Layout {
    float topMargin;     // from the panel's top to the title's top
    float bottomMargin;  // from the lowest shown control's bottom to the panel's bottom
    float centre;        // of the panel, from the top of the field
    bool quitShown;
};

Layout pausedLayout(bool quitAllowed) {
    MenuScreen screen;
    screen.world.setQuitAllowed(quitAllowed);
    screen.t.prefs.setInt("player1", 0);
    screen.t.prefs.setInt("player2", 1);
    screen.t.prefs.setInt("player3", 2);
    screen.world.scenes().loadNow("Level1");
    screen.t.runSeconds(3.5);  // the start countdown
    screen.tap("PauseMenu/PauseButton");
    ScreenRect panel = rectOf(screen, "PauseMenu/Menu/Panel");
    ScreenRect title = rectOf(screen, "PauseMenu/Menu/Title");
    float lowest = 0;
    for (const char* control : {"ResumeButton", "SettingsButton", "MenuButton", "QuitButton"}) {
        std::string path = std::string("PauseMenu/Menu/") + control;
        if (!screen.shown(path)) continue;
        ScreenRect r = rectOf(screen, path);
        lowest = std::max(lowest, r.y + r.h);
    }
    return {title.y - panel.y, panel.y + panel.h - lowest, panel.y + panel.h / 2, screen.shown("PauseMenu/Menu/QuitButton")};
}

}  // namespace

TEST(PauseMenuLayout, WithoutQuitThePanelClosesUpUnderTheRemainingControls) {
    Layout full = pausedLayout(true);
    Layout quitless = pausedLayout(false);
    ASSERT_TRUE(full.quitShown);
    ASSERT_FALSE(quitless.quitShown);
    EXPECT_NEAR(quitless.bottomMargin, full.bottomMargin, 0.5f) << "no empty band where the quit control was";
    EXPECT_NEAR(quitless.topMargin, full.topMargin, 0.5f) << "the title keeps its place in the panel";
    EXPECT_NEAR(quitless.centre, full.centre, 0.5f) << "the menu stays centred on the field";
}
