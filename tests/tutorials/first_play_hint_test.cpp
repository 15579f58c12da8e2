// Level 1's once-only hint, in the real scene of assets/: the hand on a sweet
// and its text for a few seconds after the countdown, taps and the clock
// going on meanwhile; the saved key that keeps it to the first play, and a
// progress reset from the home menu's settings that brings it back.
#include <gtest/gtest.h>

#include "battle/battle_manager.h"
#include "battle/control_points_manager.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "tutorials/first_play_hint.h"
#include "tutorials/tutorial_player.h"
#include "units/hero_unit.h"

using testing_support::TutorialPlayer;

namespace {

constexpr double kCountdown = 3;  // seconds of real time before the clock runs

game::FirstPlayHint& hintOf(const TutorialPlayer& player) { return *player.world.findComponent<game::FirstPlayHint>(); }

// Plays level 1 from its start until the hint shows, or `seconds` without it.
bool hintShowsIn(TutorialPlayer& player, double seconds) {
    player.open("Level1");
    return player.runUntil([&] { return hintOf(player).showing(); }, seconds);
}

std::string selectedHero(const TutorialPlayer& player) {
    game::HeroUnit* unit = game::BattleManager::Instance(player.world)->currentUnit();
    return unit ? unit->entity().name() : "";
}

}  // namespace

TEST(FirstPlayHint, TheFirstPlayPointsAtASweetForAFewSecondsWithoutHoldingTheGame) {
    TutorialPlayer player;
    engine::LogCapture log;
    player.open("Level1");
    EXPECT_EQ(player.t.prefs.getInt("sweetsHintShown"), 1) << "the showing counts at once";
    player.t.runSeconds(kCountdown - 0.5);
    EXPECT_FALSE(player.shown("SweetsHint/Hand")) << "nothing during the countdown";

    ASSERT_TRUE(player.runUntil([&] { return hintOf(player).showing(); }, 3));
    const double shownAt = player.world.clock().gameClock();
    EXPECT_TRUE(player.shown("SweetsHint/Bubble"));
    EXPECT_EQ(player.text("SweetsHint/Bubble/Panel/Text"), "Sweets win the battle");
    EXPECT_EQ(player.world.clock().timeScale(), 1.0f);
    for (int check = 0; check < 3; ++check) {
        player.t.run(20);
        ASSERT_TRUE(hintOf(player).showing());
        // The hand's fingertip on a sweet that lies on the field.
        bool onASweet = false;
        const engine::Vec2 hand = player.at("SweetsHint/Hand").position().xy();
        for (engine::Entity* sweet : player.world.findAllWithTag("Hill"))
            onASweet |= ((sweet->position().xy() + game::FirstPlayHint::kHandOffset) - hand).magnitude() < 0.01f;
        EXPECT_TRUE(onASweet) << "hand at " << hand.x << ", " << hand.y;
    }

    // Taps go through: a portrait selects its hero, the field takes an order.
    const std::string selectedFirst = selectedHero(player);
    player.tapControl("UIManager/HeroIcon 1");
    EXPECT_NE(selectedHero(player), selectedFirst) << "the portrait selected another hero";
    EXPECT_NE(selectedHero(player), "");
    auto* points = player.world.findByName("ControlPointsManager")->getComponent<game::ControlPointsManager>();
    const float before = points->GetTeamBalance(0);
    ASSERT_TRUE(hintOf(player).showing());
    player.tapWorld(player.at("SweetsHint/Hand").position().xy() - game::FirstPlayHint::kHandOffset);
    EXPECT_LT(points->GetTeamBalance(0), before) << "the tap on the sweet under the hand was an order, paid";

    ASSERT_TRUE(player.runUntil([&] { return !hintOf(player).showing(); }, 6));
    EXPECT_NEAR(player.world.clock().gameClock() - shownAt, 4, 0.05) << "four seconds of game time";
    EXPECT_FALSE(player.shown("SweetsHint/Hand"));
    EXPECT_FALSE(player.shown("SweetsHint/Bubble"));
    EXPECT_EQ(log.errorCount(), 0u) << log.joined();
}

TEST(FirstPlayHint, ShowsOnTheFirstPlayOnlyUntilAProgressResetBringsItBack) {
    TutorialPlayer player;
    ASSERT_TRUE(hintShowsIn(player, 6)) << "first play";
    EXPECT_FALSE(hintShowsIn(player, 10)) << "second play";
    EXPECT_EQ(player.t.prefs.getInt("sweetsHintShown"), 1);

    player.open("HomeMenu");
    player.tap("Menu/SettingsButton");
    player.tap("Settings/ResetButton");
    player.tap("Settings/Confirm/ResetButton");
    player.t.run(2);
    EXPECT_EQ(player.t.prefs.getInt("sweetsHintShown", -1), 0) << "a reset clears it with the progress";
    EXPECT_TRUE(hintShowsIn(player, 6)) << "after the reset";
}
