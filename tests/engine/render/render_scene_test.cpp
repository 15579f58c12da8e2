// The drawing test scene (assets/scenes/DrawTest.json) drawn offscreen: the
// pixels at known places prove sprite order, tint, outline, mirroring, the
// world marks, texts and a half-filled UI image.
//
// The camera's half height is 4.8 units, so on the 540 x 960 default screen a
// world unit is 100 pixels and world (x, y) lands on pixel (270 + 100x, 480 - 100y).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/presentation/presentation.h"
#include "engine/data/scene_manager.h"
#include "engine/render/sprite_renderer.h"
#include "engine/core/world.h"
#include "support/test_world.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Adding 0.5 before the cast, which drops the fraction, rounds to the nearest byte: 0.1 becomes
// 26, 0.85 becomes 217. Nothing is clamped, so each argument must lie in 0..1; alpha is fixed at
// 255.
Rgba8 rgb(float r, float g, float b) {
    auto c = [](float v) { return static_cast<uint8_t>(v * 255 + 0.5f); };
    return {c(r), c(g), c(b), 255};
}
const Rgba8 kBackground = rgb(0.1f, 0.1f, 0.1f);

// Each channel must be within the tolerance by itself, so a large error in one is not averaged
// away by the others. Alpha is not compared.
bool near(Rgba8 a, Rgba8 b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// The channels go through std::to_string because a byte sent straight to a stream would print as a
// character. Alpha is left out, as it is in near().
std::string describe(Rgba8 c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// One expected pixel, with y counted downwards from the top of the image. The tolerance stands
// last so that a braced probe can leave it out and get the default.
struct Probe {
    int x, y;
    Rgba8 expected;
    const char* what;
    int tolerance = 2;
};

// Uses EXPECT and not ASSERT, so one run reports every probe that misses. The coordinates are not
// checked here: a probe has to lie inside the image the test opened.
void expectPixels(const Image& image, std::initializer_list<Probe> probes) {
    for (const Probe& p : probes)
        EXPECT_TRUE(near(image.at(p.x, p.y), p.expected, p.tolerance))
            << p.what << " at (" << p.x << ", " << p.y << "): got " << describe(image.at(p.x, p.y)) << ", expected "
            << describe(p.expected);
}

// Pixels of a box at least as bright as light grey: the white of a text.
int brightPixels(const Image& image, int left, int top, int right, int bottom) {
    // The right and bottom edges are excluded, so the box 200, 740, 340, 820 looks at 140 x 80 =
    // 11200 pixels.
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (Rgba8 c = image.at(x, y); c.r > 200 && c.g > 200 && c.b > 200) ++n;
    return n;
}

struct DrawTestFixture : ::testing::Test {
    // The fixture's construction loads nothing, so a test calls this before it looks up an entity
    // or captures. ST_ASSETS_DIR is joined to the path at compile time and must therefore be a
    // string literal.
    void open(int width, int height) {
        presentation.openOffscreen(width, height);
        world.scenes().loadNow(ST_ASSETS_DIR "/scenes/DrawTest.json");
        t.run(2);
    }
    TestWorld t;
    // Both references are bound from t, and members are initialised in the order they are
    // declared, so t has to stay above them.
    World& world = *t.world;
    Presentation& presentation = Presentation::of(world);
};

}  // namespace

TEST_F(DrawTestFixture, SpritesDrawByDepthThenOrderWithTheirTintAndOutline) {
    open(540, 960);
    Image image = presentation.capture();
    // The size is asserted first: in an image of another size the probes below would read the
    // wrong places or fall outside it.
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);
    // The outline probe at x 415 and the background probe at x 410 are 5 pixels apart. Together
    // they pin the outline's reach to within 0.05 units, so a change of its width or of the
    // sprite's edge shows up here.
    expectPixels(image, {
                            {260, 230, rgb(0, 1, 0), "the large green sprite alone"},
                            {316, 280, rgb(1, 0, 0), "order 1 over order 0 at the same depth"},
                            {225, 280, rgb(0, 0, 1), "nearer the camera wins over a higher order"},
                            {450, 280, rgb(0.5f, 0.5f, 0.5f), "a white picture tinted grey"},
                            {415, 280, rgb(0, 1, 1), "the outline just outside the outlined sprite"},
                            {410, 280, kBackground, "nothing beyond the outline"},
                            {10, 950, kBackground, "the camera's background"},
                        });
}

TEST_F(DrawTestFixture, ANegativeScaleMirrorsThePicture) {
    open(540, 960);
    // The probes sit 40 pixels either side of x 270, the world's x 0, so a mirrored arrow shows
    // the same two colours swapped. The plain arrow is on the row of world y -1, the mirrored one
    // on y 0.
    Image image = presentation.capture();
    // The arrow picture is red on its left half and blue on its right half.
    expectPixels(image, {
                            {230, 580, rgb(1, 0, 0), "plain arrow, left half"},
                            {310, 580, rgb(0, 0, 1), "plain arrow, right half"},
                            {230, 480, rgb(0, 0, 1), "mirrored arrow, left half"},
                            {310, 480, rgb(1, 0, 0), "mirrored arrow, right half"},
                        });
}

TEST_F(DrawTestFixture, AnUprightSpriteKeepsItsScalesButNotTheTurningAbove) {
    open(540, 960);
    Image image = presentation.capture();
    // The arrows are centred on x 450 and x 90 and reach at least 40 pixels to each side. The
    // probes at y 545 are 35 pixels above their row, so an arrow turned a quarter would cover
    // them; background there proves that it was not turned.
    expectPixels(image, {
                            {410, 580, rgb(1, 0, 0), "under a parent turned over: still red on the left"},
                            {490, 580, rgb(0, 0, 1), "and blue on the right"},
                            {450, 545, kBackground, "not turned a quarter either: the arrow stays wide, not tall"},
                            {90, 545, kBackground, "under a parent turned a quarter: still wide"},
                            {50, 580, rgb(0, 0, 1), "its own negative scale still mirrors it"},
                            {130, 580, rgb(1, 0, 0), "red on the right"},
                        });
}

TEST_F(DrawTestFixture, MarksLinesTextsAndUIImages) {
    open(540, 960);
    Image image = presentation.capture();
    // The circle's centre is world (-2, 3), and y 210 is 0.3 units below it, just past the radius.
    // The line runs along y 680 with 5 pixels to each side, so y 690 is clear of it. The UI image
    // is probed 50 pixels left and right of x 270, where its fill ends.
    expectPixels(image, {
                            {70, 180, rgb(1, 0, 1), "the centre of the filled circle mark"},
                            {70, 210, kBackground, "outside the circle's radius of 0.25"},
                            {76, 680, rgb(1, 0, 0), "the line's red start", 12},
                            {464, 680, rgb(0, 0, 1), "the line's blue end", 12},
                            {270, 690, kBackground, "beyond the line's width of 0.1"},
                            {70, 480, {255, 200, 0, 255}, "the animator's first frame on a sprite that names no picture"},
                            {410, 480, rgb(0.2f, 0.85f, 0.2f), "the filled quarter of the health bar"},
                            {470, 480, rgb(0.14f, 0.14f, 0.14f), "its empty part, the background showing through", 3},
                            {220, 860, rgb(1, 1, 0), "the left half of the half-filled UI image"},
                            {320, 860, kBackground, "its right half stays empty"},
                        });
    // Text is counted in a box and not probed at single pixels, so a small shift of a glyph does
    // not fail the test. The zero count in the top strip shows that the background alone yields no
    // bright pixels.
    EXPECT_GT(brightPixels(image, 200, 740, 340, 820), 300) << "the points text in the world";
    EXPECT_GT(brightPixels(image, 70, 40, 470, 120), 1000) << "the canvas title";
    EXPECT_EQ(brightPixels(image, 0, 0, 540, 30), 0) << "no text where none is placed";
}

TEST_F(DrawTestFixture, HiddenSpritesAndThePlainLookDrawNothingExtra) {
    open(540, 960);
    // Both changes come after the frames that open() ran, and no further frame runs before the
    // capture. The test thus also requires capture() to draw the present state. The scene must
    // keep entities with these two names, as the lookups are dereferenced at once.
    world.findByName("Front")->getComponent<SpriteRenderer>()->setVisible(false);
    world.findByName("Outlined")->getComponent<SpriteRenderer>()->setLook(SpriteLook::Plain);
    Image image = presentation.capture();
    expectPixels(image, {
                            {316, 280, rgb(0, 1, 0), "the hidden red sprite uncovers the green one"},
                            {415, 280, kBackground, "no outline in the plain look"},
                            {450, 280, rgb(0.5f, 0.5f, 0.5f), "the sprite itself stays"},
                        });
}

TEST_F(DrawTestFixture, ALandscapeWindowLetterboxesTheFieldAndScalesTheCanvas) {
    // The circle at world (-2, 3) lands on (640 - 2 x 75, 360 - 3 x 75) = (490, 135). The UI
    // image, at y 860 on the default screen, moves to 860 x 0.75 = 645.
    open(1280, 720);
    Image image = presentation.capture();
    // The field is 405 x 720 pixels from x 437.5: 75 pixels a unit; the canvas is at 0.75 of its reference size.
    expectPixels(image, {
                            {100, 360, rgb(0, 0, 0), "the left bar"},
                            {1200, 360, rgb(0, 0, 0), "the right bar"},
                            {490, 135, rgb(1, 0, 1), "the circle mark at world (-2, 3)"},
                            {600, 645, rgb(1, 1, 0), "the half-filled image, scaled with the canvas"},
                            {700, 645, kBackground, "its empty half"},
                        });
}

TEST_F(DrawTestFixture, AScreenshotAtAFrameWritesWhatThePlayerSees) {
    open(540, 960);
    testing_support::TempDir dir;
    std::string path = (dir.path() / "shot.png").string();
    // The target is three frames ahead: after two frames the request must still be pending, and
    // the third frame fulfils it.
    presentation.screenshotAtFrame(path, world.clock().frameCount() + 3);
    t.run(2);
    EXPECT_TRUE(presentation.screenshotPending());
    t.run(1);
    EXPECT_FALSE(presentation.screenshotPending());
    Image written = loadPng(path);
    // No frame runs between the screenshot and this capture, so both show the same state. PNG is
    // lossless, which is why the pixels can be compared exactly and without a tolerance.
    Image drawn = presentation.capture();
    ASSERT_EQ(written.width, 540);
    EXPECT_EQ(written.pixels, drawn.pixels);
}

// A turned sprite shows its picture turned, at every angle: the software
// renderer once mirrored the quarter turns (an up arrow of the tutorial drawn
// pointing down in headless pictures, a windmill jumping for one frame).
TEST(TurnedSprite, ThePictureTurnsWithTheSpriteAtRightAnglesAndBetween) {
    for (float angle : {0.0f, 45.0f, 90.0f, 135.0f, 180.0f, 225.0f, 270.0f, 315.0f, -90.0f, 89.9f}) {
        SCOPED_TRACE("rotation " + std::to_string(angle));
        TestWorld t;
        testing_support::TempDir dir;
        std::string scene = R"({"entities": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
             "components": {"Camera": {"orthographicSize": 4.8, "backgroundColor": [0.1, 0.1, 0.1]}}},
            {"name": "Arrow", "scale": [2, 2, 1], "rotation": )" + std::to_string(angle) + R"(,
             "components": {"SpriteRenderer": {"picture": "art/arrow.png"}}}]})";
        Presentation& presentation = Presentation::of(*t.world);
        presentation.openOffscreen(540, 960);
        t.world->scenes().loadNow(dir.write("Turned.json", scene).string());
        t.run(2);
        Image image = presentation.capture();
        // The picture's right half (blue) lies along the turned x axis.
        const float radians = angle * 3.14159265f / 180;
        const int dx = static_cast<int>(std::lround(40 * std::cos(radians)));
        const int dy = static_cast<int>(std::lround(-40 * std::sin(radians)));
        expectPixels(image, {
                                {270 + dx, 480 + dy, rgb(0, 0, 1), "the picture's right half"},
                                {270 - dx, 480 - dy, rgb(1, 0, 0), "its left half"},
                            });
    }
}

// A health bar's mark caps its left end, centred on it, `markSize` on a side
// and drawn over the bar; a bar without one draws nothing past its end. The
// mark here is the arrow picture, red on its left half and blue on its right.
TEST(HealthBarMark, TheMarkCapsTheBarsLeftEndAtItsSizeOverTheBar) {
    struct Case {
        const char* what;
        const char* barFields;
        Rgba8 outsideTheEnd, aboveTheEnd, justInsideTheEnd, beyondTheMark;
    };
    const Rgba8 kFill = rgb(0.2f, 0.85f, 0.2f);
    for (const Case& c : {Case{"with a mark", R"("mark": "art/arrow.png", "markSize": 1)", rgb(1, 0, 0),
                                rgb(1, 0, 0), rgb(0, 0, 1), kFill},
                           Case{"without a mark", R"("markSize": 1)", kBackground, kBackground, kFill, kFill}}) {
        SCOPED_TRACE(c.what);
        TestWorld t;
        testing_support::TempDir dir;
        // The bar spans world x -1 to 1 (pixels 170 to 370) at y 0 (row 480);
        // its mark, one unit wide, pixels 120 to 220.
        std::string scene = R"({"entities": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
             "components": {"Camera": {"orthographicSize": 4.8, "backgroundColor": [0.1, 0.1, 0.1]}}},
            {"name": "Bar", "components": {"HealthBar": {"size": [2, 0.2], )" + std::string(c.barFields) + R"(}}}]})";
        Presentation& presentation = Presentation::of(*t.world);
        presentation.openOffscreen(540, 960);
        t.world->scenes().loadNow(dir.write("Bar.json", scene).string());
        t.run(2);
        Image image = presentation.capture();
        expectPixels(image, {
                                {140, 480, c.outsideTheEnd, "left of the bar's end"},
                                {200, 480, c.justInsideTheEnd, "just inside the bar's end"},
                                {240, 480, c.beyondTheMark, "the bar past the mark"},
                                {150, 440, c.aboveTheEnd, "above the bar's end, within the mark's height"},
                                {150, 540, kBackground, "below the mark"},
                            });
    }
}
