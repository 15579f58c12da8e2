// The score bar of the battle HUD (assets/templates/ui/ScoreBar.json) on the
// shared score, and the points text a collected pickup leaves behind.
#include <gtest/gtest.h>

#include <string>

#include "objectives/score_bar.h"
#include "objectives/sugar_manager.h"
#include "engine/animation/animator.h"
#include "engine/data/assets.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/data/scene_manager.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/core/world.h"
#include "support/test_world.h"

using game::ScoreBar;

namespace {

// Loads the scene while the fixture's members are still being initialised. The references declared
// after the world look up components in it, so this has to be done before the first of them is
// bound.
testing_support::TestWorld& loaded(testing_support::TestWorld& t) {
    t.world->scenes().loadNow(ST_TEST_DATA "/matchend/ScoreBarScene.json");
    t.run(1);
    return t;
}

struct ScoreBarScene : ::testing::Test {
    // Raises the event without touching the manager's own total. The bar answers within the call,
    // so its fill and text can be checked without running a frame.
    void score(float newScore) { manager.OnScoreChange.raise(newScore); }
    bool loosing() const { return bar.entity().getComponent<engine::Animator>()->getBool("loosing"); }

    // Members are initialised in the order of declaration: the world first, then the loaded scene,
    // then the components found in it, then the image and text the bar refers to. Moving one up
    // would use something not yet set.
    testing_support::TestWorld t;
    engine::World& world = *loaded(t).world;
    game::SugarManager& manager = *world.findComponent<game::SugarManager>();
    ScoreBar& bar = *world.findComponent<ScoreBar>();
    engine::UIImage& fill = *bar.barImage.get();
    engine::UIText& text = *bar.barText.get();
};

}  // namespace

TEST_F(ScoreBarScene, TheScoreFillsTheBarFromMinusToPlusHundredAndSetsTheLosingFlag) {
    bar.displayText = ScoreBar::DisplayText::CurrentAndMaxValues;
    bar.additionalText = "Sugar ";
    struct Case {
        float score;
        float fill;
        bool loosing;
        std::string text;
    };
    // The fill is (score + 100) / 200, held between 0 and 1: 10 gives 110 / 200 = 0.55, and -150
    // stays at 0. A score of exactly 0 still counts as losing; 1 does not.
    const Case cases[] = {
        {-100, 0, true, "Sugar 0 / 200"},      {-150, 0, true, "Sugar 0 / 200"},
        {0, 0.5f, true, "Sugar 100 / 200"},    {1, 0.505f, false, "Sugar 101 / 200"},
        {10, 0.55f, false, "Sugar 110 / 200"}, {100, 1, false, "Sugar 200 / 200"},
        {150, 1, false, "Sugar 200 / 200"},
    };
    for (const Case& c : cases) {
        // A new capture for each row, so that the single line expected is the one this score
        // wrote.
        engine::LogCapture log;
        score(c.score);
        EXPECT_FLOAT_EQ(fill.fillAmount, c.fill) << "score " << c.score;
        EXPECT_FLOAT_EQ(bar.GetCurrentFraction(), c.fill) << "score " << c.score;
        EXPECT_EQ(loosing(), c.loosing) << "score " << c.score;
        EXPECT_EQ(text.text, c.text) << "score " << c.score;
        ASSERT_EQ(log.lines().size(), 1u) << log.joined();
        EXPECT_FLOAT_EQ(std::stof(log.lines()[0].text), c.fill) << "the fraction alone goes to the log";
    }
}

TEST_F(ScoreBarScene, TheBarsAnimatorShowsTheLosingFillWhileThePlayerIsLosing) {
    const struct {
        float score;
        const char* picture;
    } cases[] = {{-10, "art/ui/score_bar_fill_losing.png"}, {1, "art/ui/score_bar_fill.png"},
                 {0, "art/ui/score_bar_fill_losing.png"}, {60, "art/ui/score_bar_fill.png"}};
    // Neighbouring rows expect different pictures, so each one needs a real switch. The animator
    // makes it in the frame run after the score, not within the event.
    for (const auto& c : cases) {
        score(c.score);
        t.run(1);
        EXPECT_EQ(fill.picture.path, c.picture) << "score " << c.score;
    }
}

TEST_F(ScoreBarScene, EachTextModeWritesItsOwnValueWithoutDecimals) {
    bar.additionalText = "S: ";
    struct Case {
        ScoreBar::DisplayText mode;
        float score;
        std::string text;
    };
    // Values are on the scale from 0 to 200: 23.4 becomes 123.4 and is written as 123, and -40
    // becomes 60.
    const Case cases[] = {
        {ScoreBar::DisplayText::Percentage, 10, "S: 55%"},
        {ScoreBar::DisplayText::Percentage, -100, "S: 0%"},
        {ScoreBar::DisplayText::CurrentValue, 10, "S: 110"},
        {ScoreBar::DisplayText::CurrentValue, 23.4f, "S: 123"},
        {ScoreBar::DisplayText::CurrentAndMaxValues, -40, "S: 60 / 200"},
    };
    for (const Case& c : cases) {
        bar.displayText = c.mode;
        score(c.score);
        EXPECT_EQ(text.text, c.text) << "score " << c.score;
    }
    text.setText("kept");
    bar.displayText = ScoreBar::DisplayText::Disabled;
    score(30);
    EXPECT_EQ(text.text, "kept") << "a disabled text is left alone";
}

TEST_F(ScoreBarScene, WithoutABarImageAScoreChangeChangesNothing) {
    // A score of 60 fills 160 / 200 = 0.8. The later -90 would change the fill, the text and the
    // losing flag, and would write to the log, so each of them is checked.
    score(60);
    const float shownFill = fill.fillAmount;
    const std::string shownText = text.text;
    bar.barImage = {};
    engine::LogCapture log;
    score(-90);
    EXPECT_FLOAT_EQ(fill.fillAmount, shownFill);
    EXPECT_FLOAT_EQ(bar.GetCurrentFraction(), 0.8f);
    EXPECT_EQ(text.text, shownText);
    EXPECT_FALSE(loosing());
    EXPECT_TRUE(log.lines().empty()) << log.joined();
}

TEST_F(ScoreBarScene, InGradientModeTheBarTakesTheGradientsColourAndIgnoresAPlainColour) {
    bar.colorMode = ScoreBar::ColorMode::Gradient;  // the template leaves the colours to its pictures
    // A score of 0 is half way along the bar, and half way from red to green is (0.5, 0.5, 0).
    bar.UpdateColor(engine::Gradient({{0, engine::Color::red()}, {1, engine::Color::green()}}));
    score(0);
    EXPECT_EQ(fill.color, (engine::Color{0.5f, 0.5f, 0, 1}));
    const engine::Color before = bar.barColor;
    bar.UpdateColor(engine::Color::blue());
    EXPECT_EQ(fill.color, (engine::Color{0.5f, 0.5f, 0, 1})) << "a plain colour is ignored in gradient mode";
    EXPECT_EQ(bar.barColor, before);

    // From here the roles are swapped: the plain colour is taken and the gradient ignored.
    bar.colorMode = ScoreBar::ColorMode::Single;
    bar.UpdateColor(engine::Color::blue());
    score(100);
    EXPECT_EQ(fill.color, engine::Color::blue()) << "in single mode the colour stays whatever the score";
    bar.UpdateColor(engine::Gradient({{0, engine::Color::black()}}));
    EXPECT_EQ(fill.color, engine::Color::blue()) << "and a gradient is ignored";
}

TEST_F(ScoreBarScene, TheBarListensNoMoreOnceDestroyed) {
    t.world->destroy(bar.entity());
    // Destruction takes effect in this frame; after it the fixture's bar reference must not be
    // used. The count of 0 also means that nothing else in the scene is subscribed.
    t.run(1);
    score(50);  // would reach a destroyed bar if it were still subscribed
    EXPECT_EQ(manager.OnScoreChange.subscriberCount(), 0u);
}

TEST(PointsAddedText, GoesAfterItsDurationOfGameTimeAndStaysWhilePaused) {
    testing_support::TestWorld t;
    auto points = t.assets.loadTemplate("templates/pickups/Points10.json");
    // Held as a reference that turns null once the entity is gone, which is what the checks ask
    // for.
    engine::EntityRef text = engine::instantiate(*t.world, *points, {0, 0, 0}, 0).ref();
    t.runSeconds(0.9);
    EXPECT_TRUE(text.get()) << "still there before its Duration of 1 s";
    t.world->clock().setTimeScale(0);
    t.runSeconds(5);
    EXPECT_TRUE(text.get()) << "paused game time does not count";
    t.world->clock().setTimeScale(1);
    // Game time is now 0.9 + 0.2 = 1.1 s, past the duration of 1 s; the paused 5 s added nothing.
    t.runSeconds(0.2);
    EXPECT_FALSE(text.get());
}
