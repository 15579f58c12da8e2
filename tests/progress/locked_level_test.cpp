// A tap on a locked level button of the home menus of assets/: the button
// shakes and the menu's line says what opens the level, for a few seconds
// of real time at any time scale; the level stays locked and an open button
// still chooses its level.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include <fmt/format.h>

#include "engine/core/world.h"
#include "progress/game_status.h"
#include "progress/level_selection.h"
#include "progress/menu_message.h"
#include "progress/menu_screen.h"

using testing_support::MenuScreen;

namespace {

using Store = std::map<std::string, int>;

std::string levelButton(int n) { return "Menu/Level" + std::to_string(n); }

constexpr const char* kLine = "Menu/ChooseALevel";

}  // namespace

TEST(LockedLevelButtons, ATapShakesTheButtonAndTheLineSaysWhatOpensTheLevel) {
    // The empty store's player level is 3; the thresholds: level 3 needs 1,
    // level 6 needs 5, level 7 needs 8.
    const struct {
        const char* scene;
        Store store;
        int level;
        const char* answer;
    } cases[] = {
        {"HomeMenu", {}, 2, "Win Level 1 first"},
        {"HomeMenu", {{"playedlevel1", 1}}, 3, "Win Level 2 first"},
        {"HomeMenu", {{"playedlevel5", 1}}, 6, "Needs player level 5"},
        {"HomeMenu", {{"playedlevel1", 1}}, 7, "Win Level 6 first, needs player level 8"},
        {"HomeMenu", {{"playedlevel9", 1}, {"xpLevel", 19}}, 10, "Needs player level 20"},
        {"TutorialHomeMenu", {}, 2, "Win Level 1 first"},
    };
    for (float timeScale : {1.0f, 0.0f}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(fmt::format("{}, level {}, time scale {}", c.scene, c.level, timeScale));
            MenuScreen screen;
            for (const auto& [key, value] : c.store) screen.t.prefs.setInt(key, value);
            screen.t.prefs.setInt("lastLevelCosen", 1);
            screen.open(c.scene);
            const std::string idle = screen.text(kLine);
            screen.world.clock().setTimeScale(timeScale);
            engine::Entity& button = screen.at(levelButton(c.level));
            const engine::Vec3 placed = button.localPosition();

            screen.tap(levelButton(c.level));
            EXPECT_EQ(screen.activeScene(), c.scene) << "a locked level stays locked";
            EXPECT_EQ(screen.world.findComponent<game::GameStatus>()->lastLevelCosen, 1);
            EXPECT_EQ(screen.text(kLine), c.answer);
            EXPECT_GT(std::abs(button.localPosition().x - placed.x), 1) << "the button shakes";
            EXPECT_EQ(button.localPosition().y, placed.y) << "sideways only";

            screen.t.runSeconds(0.1);
            screen.tap(levelButton(c.level));  // again, in the middle of the shake
            screen.t.runSeconds(game::LevelSelection::kShakeSeconds + 0.1);
            EXPECT_EQ(button.localPosition(), placed) << "it comes to rest where it stands";
            EXPECT_EQ(screen.text(kLine), c.answer) << "still there to be read";

            screen.t.runSeconds(screen.world.findComponent<game::MenuMessage>()->seconds);
            EXPECT_EQ(screen.text(kLine), idle) << "the line goes back to its own text";

            screen.tap(levelButton(1));
            EXPECT_EQ(screen.activeScene(), std::string(c.scene) == "HomeMenu" ? "ChooseHeroes" : "TutorialChooseHeroes")
                << "an open button still chooses its level";
        }
    }
}
