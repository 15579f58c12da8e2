// The plain and outlined looks of a sprite and the blink of its outline, on
// real sprites of a real world. (The selected hero's outline in a battle is
// tested with the battle manager.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/sprite_renderer.h"
#include "hero_unit_field.h"
#include "units/sprite_manager.h"

using engine::Entity;
using engine::SpriteLook;

namespace {

// Checks which look a sprite shows by running frames of a test world and then reading its
// SpriteRenderer. Tests needing an outlined sprite spawn a small template, written to a temporary
// folder, that carries a SpriteManager told to start selected. The blink tests run one frame
// first, so the starting look is in place before they start the coroutine by hand.
struct Looks : ::testing::Test, hero_testing::UnitField {
    testing_support::TempDir dir;
    // A sprite whose manager starts it outlined.
    Entity& selectedOnStart() {
        return spawn(dir.write("Selected.json", R"({"name": "Selected", "components": {
            "SpriteRenderer": {}, "SpriteManager": {"isSelectedOnStart": true}}})")
                         .string(),
                     {0, 0, 0});
    }
};

// Keeps Message lines in the order logged and drops other levels, so a warning cannot upset an
// exact comparison.
std::vector<std::string> messages(const engine::LogCapture& log) {
    std::vector<std::string> lines;
    for (const auto& line : log.lines())
        if (line.level == engine::LogLevel::Message) lines.push_back(line.text);
    return lines;
}

}  // namespace

TEST_F(Looks, AHerosSpriteStartsPlainAndOneSelectedOnStartOutlined) {
    Entity& unit = hero({0, 0, 0});
    Entity& selected = selectedOnStart();
    t.run(1);
    EXPECT_EQ(hero_testing::sprite(unit).look, SpriteLook::Plain);
    EXPECT_EQ(selected.getComponent<engine::SpriteRenderer>()->look, SpriteLook::Outlined);
}

TEST_F(Looks, TheBlinkOutlinesThreeTimesForATenthOfASecondSaysSoAndEndsPlain) {
    Entity& e = selectedOnStart();
    t.run(1);
    auto& sprite = *e.getComponent<engine::SpriteRenderer>();
    auto& manager = *e.getComponent<game::SpriteManager>();
    // Capturing begins after the first frame, so start-up messages stay out of the expected list.
    engine::LogCapture blinkLog;
    manager.startRoutine(manager.ClickBlinkUnit());
    const struct {
        int frames;  // since the blink began, 60 to the second
        // A tenth of a second is 6 frames, so each sample falls mid-phase: 3 lies within 0 to 6, 9
        // within 6 to 12. A frame of drift at a switch does no harm.
        SpriteLook look;
    } rows[] = {{3, SpriteLook::Outlined}, {9, SpriteLook::Plain},  {15, SpriteLook::Outlined},
                {21, SpriteLook::Plain},   {27, SpriteLook::Outlined}, {33, SpriteLook::Plain}};
    int done = 0;
    for (const auto& row : rows) {
        // Rows count from the start of the blink, so only the difference is run, such as 9 - 3 = 6
        // frames.
        t.run(row.frames - done);
        done = row.frames;
        EXPECT_EQ(sprite.look, row.look) << "after " << row.frames << " frames";
    }
    t.run(10);
    EXPECT_EQ(sprite.look, SpriteLook::Plain) << "it ends plain, whatever the look before";
    std::vector<std::string> expected{"I'm in the method"};
    for (int i = 0; i < 3; ++i) expected.insert(expected.end(), {"I ENABLE", "I WAIT", "I DISABLE"});
    expected.push_back("I'm finished");
    EXPECT_EQ(messages(blinkLog), expected);
}

TEST_F(Looks, TheBlinkStandsStillAtTimeScaleZero) {
    Entity& e = selectedOnStart();
    t.run(1);
    auto& manager = *e.getComponent<game::SpriteManager>();
    t.world->clock().setTimeScale(0);
    manager.startRoutine(manager.ClickBlinkUnit());
    // At normal speed 60 frames would outlast the whole blink and leave the sprite plain, so a
    // look still outlined shows that the wait follows scaled time.
    t.run(60);
    EXPECT_EQ(e.getComponent<engine::SpriteRenderer>()->look, SpriteLook::Outlined) << "still in its first tenth";
}
