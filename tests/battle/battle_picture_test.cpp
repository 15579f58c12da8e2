// What the player sees of a Level1 battle, compared with committed pictures
// (tests/data/pictures/): the field, both teams, pickups, shots, effects and
// the HUD, drawn headless at fixed frames of a battle with a fixed seed and
// the scripted taps of tests/data/robustness/player.jsonl. A change that
// breaks drawing (a picture missing or misplaced, a wrong frame, the HUD
// moved or covered) changes thousands of pixels and fails here.
//
// Tolerance: SDL's software renderer draws the same pixels run after run on
// one machine, but another build of SDL2, SDL_image, SDL_ttf or FreeType may
// filter scaled pictures and hint the font a little differently: a few
// levels on an edge, a glyph a pixel over. So a pixel counts as differing
// only beyond kChannelTolerance on some channel, and a picture fails when
// more than kDifferingShare of its pixels differ: about 400 of 540 x 960,
// less than the smallest sweet covers (some 500; a unit some 2200).
//
// A failure writes the drawn picture and a difference picture (the drawn one
// dimmed, differing pixels magenta) to picture-diffs/ in the build folder.
// After a deliberate change of the look, regenerate the references with
//     ST_UPDATE_PICTURES=1 ctest --test-dir build -R BattlePicture
// and look at them before committing.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input_script.h"
#include "engine/presentation/presentation.h"
#include "engine/render/screenshot.h"
#include "support/test_world.h"

namespace fs = std::filesystem;
using engine::Image;
using engine::Rgba8;

namespace {

constexpr uint64_t kSeed = 4;
constexpr int kChannelTolerance = 24;
constexpr double kDifferingShare = 0.0008;

const fs::path kReferences = fs::path(ST_TEST_DATA) / "pictures";
const fs::path kDiffs = fs::path(ST_BUILD_DIR) / "picture-diffs";

bool updating() {
    const char* flag = std::getenv("ST_UPDATE_PICTURES");
    return flag && std::string(flag) == "1";
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Difference {
    int differing = 0;
    int largest = 0;  // the largest difference on any channel of any pixel
    Image picture;    // the drawn picture dimmed, differing pixels magenta
};

Difference compare(const Image& drawn, const Image& reference) {
    Difference d;
    d.picture = drawn;
    for (size_t i = 0; i < drawn.pixels.size(); ++i) {
        const Rgba8 a = drawn.pixels[i], b = reference.pixels[i];
        int most = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        d.largest = std::max(d.largest, most);
        Rgba8& shown = d.picture.pixels[i];
        if (most > kChannelTolerance) {
            ++d.differing;
            shown = {255, 0, 255, 255};
        } else {
            shown = {static_cast<uint8_t>(a.r / 3), static_cast<uint8_t>(a.g / 3), static_cast<uint8_t>(a.b / 3), 255};
        }
    }
    return d;
}

// One battle, drawn at the moments the test asks for.
struct Battle {
    testing_support::TestWorld t;
    engine::Presentation& presentation = engine::Presentation::of(*t.world);

    Battle() {
        // Heroes 0, 4 and 5: the executable's default squad (1, 2, 3) is the one in docs/screenshot.png.
        const int deck[] = {0, 4, 5};
        for (int slot = 0; slot < 3; ++slot) t.prefs.setInt(fmt::format("player{}", slot + 1), deck[slot]);
        t.world->scenes().readBuildList();
        t.world->random().reseed(kSeed);
        presentation.openOffscreen();
        t.world->scenes().loadNow("Level1");
        const fs::path script = fs::path(ST_TEST_DATA) / "robustness" / "player.jsonl";
        presentation.playScript(engine::InputScript::parse(readFile(script), script.string()));
    }

    Image at(uint64_t frame) {
        t.run(static_cast<int>(frame - t.world->clock().frameCount()));
        return presentation.capture();
    }
};

void expectLooksLike(const Image& drawn, const std::string& name) {
    const fs::path reference = kReferences / (name + ".png");
    ASSERT_EQ(drawn.width, 540);
    ASSERT_EQ(drawn.height, 960);
    if (updating()) {
        fs::create_directories(kReferences);
        ASSERT_TRUE(engine::savePng(drawn, reference.string())) << reference;
        std::cout << "wrote " << reference.string() << "\n";
        return;
    }
    Image expected = engine::loadPng(reference.string());
    ASSERT_FALSE(expected.empty()) << "no reference picture " << reference
                                   << "; make it with ST_UPDATE_PICTURES=1 and look at it before committing";
    ASSERT_EQ(expected.width, drawn.width);
    ASSERT_EQ(expected.height, drawn.height);
    Difference d = compare(drawn, expected);
    const auto allowed = static_cast<int>(kDifferingShare * static_cast<double>(drawn.pixels.size()));
    if (d.differing <= allowed) return;
    fs::create_directories(kDiffs);
    const fs::path drawnPath = kDiffs / (name + "-drawn.png"), diffPath = kDiffs / (name + "-diff.png");
    engine::savePng(drawn, drawnPath.string());
    engine::savePng(d.picture, diffPath.string());
    ADD_FAILURE() << fmt::format(
        "{}: {} pixels differ from {} by more than {} levels (at most {} may; the largest difference is {}).\n"
        "  drawn: {}\n  difference (magenta): {}\n"
        "  If the new look is meant, regenerate with ST_UPDATE_PICTURES=1 and look at the pictures.",
        name, d.differing, reference.string(), kChannelTolerance, allowed, d.largest, drawnPath.string(),
        diffPath.string());
}

}  // namespace

TEST(BattlePicture, Level1LooksAsItDidAtThreeMomentsOfAScriptedBattle) {
    Battle battle;
    // The countdown over the field before the start; the heroes walking to
    // their first pickups; the fight in the middle, with a hero down.
    const struct {
        uint64_t frame;
        const char* name;
    } moments[] = {{40, "level1_countdown"}, {780, "level1_walking"}, {1800, "level1_fighting"}};
    for (const auto& m : moments) {
        SCOPED_TRACE(m.name);
        expectLooksLike(battle.at(m.frame), m.name);
    }
}
