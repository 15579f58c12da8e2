// Where each level scene puts the end panel's Again and Next buttons: inside
// the panel's picture, within its candy rim, clear of each other and of the
// panel's Menu button; and Again is the restart control the panel hides
// after a win.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <stdexcept>
#include <string>

#include "engine/core/entity.h"
#include "engine/data/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_element.h"
#include "objectives/end_game.h"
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
