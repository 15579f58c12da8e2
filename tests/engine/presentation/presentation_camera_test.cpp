// The main camera's mapping between screen pixels and world units, and the
// letterboxing that keeps the field's portrait shape in any window.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/render/camera.h"
#include "engine/core/entity.h"
#include "engine/presentation/presentation.h"
#include "engine/render/render_target.h"
#include "engine/core/world.h"
#include "support/test_world.h"

using namespace engine;
using testing_support::TestWorld;

TEST(Letterbox, KeepsThePortraitFieldCentredWithBarsOnTheLongSides) {
    struct Case {
        float w, h;
        ScreenRect field;
    };
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},        // the field's own shape: no bars
        {1080, 1920, {0, 0, 1080, 1920}},    // the same shape, larger
        {1280, 720, {437.5f, 0, 405, 720}},  // landscape: bars left and right
        {540, 1200, {0, 120, 540, 960}},     // a taller phone: bars above and below
    };
    for (const Case& c : cases) EXPECT_EQ(letterbox(c.w, c.h), c.field) << c.w << "x" << c.h;
}

struct CameraFixture : ::testing::Test {
    CameraFixture() {
        camera.setPosition({1, -2, -10});
        camera.addComponent<Camera>().orthographicSize = 5;
    }
    TestWorld t;
    World& world = *t.world;
    Presentation& presentation = Presentation::of(world);
    Entity& camera = world.createEntity("Main Camera");
};

TEST_F(CameraFixture, ScreenToWorldAndBackOnALetterboxedWindow) {
    presentation.openOffscreen(1280, 720);
    Camera* main = Camera::main();
    ASSERT_NE(main, nullptr);
    // The field is 405 x 720 pixels at x 437.5: 72 pixels a unit for a half height of 5.
    struct Case {
        Vec2 screen;
        Vec3 world;
    };
    const Case cases[] = {
        {{640, 360}, {1, -2, 0}},           // the centre of the window is the camera's position
        {{437.5f, 0}, {-1.8125f, 3, 0}},    // the field's top left corner
        {{842.5f, 720}, {3.8125f, -7, 0}},  // its bottom right corner
        {{712, 216}, {2, 0, 0}},
    };
    for (const Case& c : cases) {
        Vec3 w = main->screenToWorld(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-4) << c.screen.x << "," << c.screen.y;
        EXPECT_NEAR(w.y, c.world.y, 1e-4) << c.screen.x << "," << c.screen.y;
        EXPECT_EQ(w.z, 0);
        Vec2 back = main->worldToScreen(c.world);
        EXPECT_NEAR(back.x, c.screen.x, 1e-3);
        EXPECT_NEAR(back.y, c.screen.y, 1e-3);
    }
    EXPECT_LT(main->screenToWorld({100, 360}).x, -1.8125f) << "a point on a bar lies beside the field";
}

TEST_F(CameraFixture, AWindowResizedToLandscapeLetterboxesTheField) {
    // A window of the offscreen video driver, drawn in software without GL.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    presentation.openWindow("Camera test");
    EXPECT_EQ(presentation.viewport(), (ScreenRect{0, 0, 540, 960})) << "portrait by default";
    SDL_SetWindowSize(SDL_GetWindowFromID(presentation.target()->windowId()), 1280, 720);
    t.run(1);
    EXPECT_EQ(presentation.viewport(), (ScreenRect{437.5f, 0, 405, 720}));
    Vec3 centre = Camera::main()->screenToWorld({640, 360});
    EXPECT_NEAR(centre.x, 1, 1e-4);
    EXPECT_NEAR(centre.y, -2, 1e-4);
}

TEST_F(CameraFixture, WithoutARenderTargetTheDefaultPortraitScreenIsUsed) {
    Vec3 centre = Camera::main()->screenToWorld({270, 480});
    EXPECT_NEAR(centre.x, 1, 1e-5);
    EXPECT_NEAR(centre.y, -2, 1e-5);
    Vec3 top = Camera::main()->screenToWorld({270, 0});
    EXPECT_NEAR(top.y, 3, 1e-5) << "orthographicSize is half the visible height";
}

TEST_F(CameraFixture, ADisabledCameraIsNotTheMainOne) {
    camera.getComponent<Camera>()->setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_FALSE(presentation.mainView().has_value());
}
