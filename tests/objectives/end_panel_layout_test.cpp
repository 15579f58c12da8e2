// Where each level scene puts the end panel's Again and Next buttons: inside
// the panel's picture, within its candy rim, clear of each other and of the
// panel's Menu button; Again is the restart control the panel hides after a
// win, and Next shows only when it leads into an open level.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>
#include <stdexcept>
#include <string>

#include "engine/core/entity.h"
#include "engine/data/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_element.h"
#include "objectives/end_game.h"
#include "objectives/sugar_manager.h"
#include "objectives/timer_countdown.h"
#include "progress/menu_screen.h"
#include "support/test_world.h"

namespace {

constexpr float kRim = 38;  // reference pixels: the 9-slice inset of art/ui/panel_large.png

// A UI element's rectangle in its canvas's reference pixels, y up.
struct Rect {
    float left, bottom, right, top;
    bool inside(const Rect& o, float margin) const {
        return left >= o.left + margin && right <= o.right - margin && bottom >= o.bottom + margin &&
               top <= o.top - margin;
    }
    bool overlaps(const Rect& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};

Rect rectOf(const engine::Entity& e) {
    auto* element = e.getComponent<engine::UIElement>();
    engine::Canvas* canvas = element ? element->canvas() : nullptr;
    if (!canvas) throw std::runtime_error(e.name() + " is no UI element on a canvas");
    engine::Vec2 at = (e.position() - canvas->entity().position()).xy();
    engine::Vec2 low{at.x - element->pivot.x * element->size.x, at.y - element->pivot.y * element->size.y};
    return {low.x, low.y, low.x + element->size.x, low.y + element->size.y};
}

}  // namespace

TEST(EndPanelLayout, AgainAndNextStandInsideThePanelInEveryLevel) {
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE(fmt::format("Level{}", level));
        testing_support::TestWorld t;
        t.world->scenes().readBuildList();
        t.world->scenes().loadNow(fmt::format("Level{}", level));
        game::EndGame* end = game::EndGame::findIn(*t.world);
        ASSERT_TRUE(end);
        engine::Entity& panel = end->entity();
        engine::Entity* again = panel.childByName("AgainButton");
        engine::Entity* next = panel.childByName("NextButton");
        ASSERT_TRUE(again && next);
        EXPECT_EQ(end->restartButton.get(), again) << "the restart control hidden after a win";
        const Rect box = rectOf(*panel.childByName("Content/Box"));
        const Rect menu = rectOf(*panel.childByName("Content/MenuButton"));
        const Rect a = rectOf(*again), n = rectOf(*next);
        EXPECT_TRUE(a.inside(box, kRim)) << "Again within the rim";
        EXPECT_TRUE(n.inside(box, kRim)) << "Next within the rim";
        EXPECT_FALSE(a.overlaps(n));
        EXPECT_FALSE(a.overlaps(menu));
        EXPECT_FALSE(n.overlaps(menu));
    }
}

// Next leads on only into an open level: after the result is recorded the
// home menu's unlock rule decides whether the panel shows it.
TEST(EndPanelNext, ShowsOnlyWhenTheLevelAfterThisOneIsOpen) {
    struct Case {
        int level;
        float score;
        std::map<std::string, int> store;
        bool nextShown;
    } cases[] = {
        {1, 100, {}, true},                                      // the win opens Level2
        {1, -50, {}, false},                                     // a first loss opens nothing
        {1, -50, {{"playedlevel1", 1}}, true},                   // Level2 was open before the loss
        {3, 100, {{"playedlevel2", 1}, {"xpLevel", 1}}, false},  // Level4 wants player level 2
        {3, 100, {{"playedlevel2", 1}, {"xpLevel", 2}}, true},
        {10, 100, {{"xpLevel", 30}}, false},                     // no level after the last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("Level{} ending at {}", c.level, c.score));
        testing_support::MenuScreen screen;
        screen.t.prefs.setInt("lastLevelCosen", c.level);
        for (const auto& [key, value] : c.store) screen.t.prefs.setInt(key, value);
        screen.world.scenes().loadNow(fmt::format("Level{}", c.level));
        screen.t.runSeconds(3.5);  // the start countdown
        screen.world.findComponent<game::SugarManager>()->OnScoreChange.raise(c.score);
        screen.world.findComponent<game::TimerCountdown>()->secondsLeft = 0;
        screen.t.run(2);
        game::EndGame* end = game::EndGame::findIn(screen.world);
        ASSERT_TRUE(end && end->outcome() != game::MatchOutcome::None);
        EXPECT_EQ(end->nextButton.get(), end->entity().childByName("NextButton"));
        EXPECT_EQ(screen.shown("EndPanel/NextButton"), c.nextShown);
    }
}
