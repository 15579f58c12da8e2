// The game binary's window, screenshot and input flags as a user runs them.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "engine/render/screenshot.h"
#include "support/run_command.h"
#include "support/test_world.h"

using testing_support::TempDir;

namespace {

using RunResult = testing_support::CommandResult;

// Runs the game binary with `environment` before it, a fresh store and `args`.
RunResult runGame(const std::string& environment, const std::string& args, const TempDir& dir) {
    // The environment text comes first, so it can be plain NAME=value settings or an env command
    // that unsets some. The store lies in the test's own folder, which keeps runs apart, and error
    // output is joined to normal output so that tests can search r.out for messages.
    std::string command = environment + " " + ST_BINARY + " --prefs " + (dir.path() / "prefs.json").string() + " " +
                          args + " 2>&1";
    return testing_support::runCommand(command);
}

// No display and no video or sound driver chosen: a bare terminal.
const char* kNoDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER";

}  // namespace

TEST(PresentationCommandLine, AHeadlessScreenshotAtAFrameShowsTheScene) {
    TempDir dir;
    std::string shot = (dir.path() / "out.png").string();
    // The picture is asked for at frame 10 of 20, so it is taken in the middle of the run and not
    // at its end.
    RunResult r =
        runGame(kNoDisplay, "--headless --scene DrawTest --screenshot " + shot + " --at-frame 10 --frames 20", dir);
    ASSERT_EQ(r.status, 0) << r.out;
    engine::Image image = engine::loadPng(shot);
    // Size is asserted first because the pixel positions below hold only for a 540 x 960 picture.
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);
    EXPECT_EQ(image.at(316, 280), (engine::Rgba8{255, 0, 0, 255})) << "the red sprite over the green one";
    EXPECT_EQ(image.at(220, 860), (engine::Rgba8{255, 255, 0, 255})) << "the filled half of the UI image";
}

TEST(PresentationCommandLine, AWindowRunsScreenshotIsThePictureOfAHeadlessRun) {
    TempDir dir;
    std::string windowShot = (dir.path() / "window.png").string();
    std::string headlessShot = (dir.path() / "headless.png").string();
    // Ends with the flag that takes a path, and each run appends its own. Scene, frame and length
    // are therefore the same for both pictures.
    const std::string run = "--scene DrawTest --frames 12 --at-frame 10 --screenshot ";
    // A window of the offscreen video driver, drawn in software.
    const char* window = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software "
                         "SDL_FRAMEBUFFER_ACCELERATION=0";
    RunResult w = runGame(window, run + windowShot, dir);
    ASSERT_EQ(w.status, 0) << w.out;
    RunResult h = runGame(kNoDisplay, "--headless " + run + headlessShot, dir);
    ASSERT_EQ(h.status, 0) << h.out;
    engine::Image a = engine::loadPng(windowShot), b = engine::loadPng(headlessShot);
    // Equal sizes are required before the loop, which uses the index of one picture to read the
    // other.
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    int differing = 0;
    // Each pixel adds 1 at most, however many of its channels differ. Alpha is not compared.
    for (size_t i = 0; i < a.pixels.size(); ++i)
        differing += a.pixels[i].r != b.pixels[i].r || a.pixels[i].g != b.pixels[i].g || a.pixels[i].b != b.pixels[i].b;
    EXPECT_EQ(differing, 0);
}

TEST(PresentationCommandLine, WithoutAtFrameTheScreenshotIsTakenAtExit) {
    TempDir dir;
    std::string shot = (dir.path() / "exit.png").string();
    RunResult r = runGame(kNoDisplay, "--headless --scene DrawTest --screenshot " + shot + " --frames 3", dir);
    ASSERT_EQ(r.status, 0) << r.out;
    // Loading the file proves that it was written and is a readable PNG, though no frame was
    // named.
    EXPECT_EQ(engine::loadPng(shot).width, 540);
}

TEST(PresentationCommandLine, WithoutADisplayAWindowRunNamesHeadlessAndEndsWithStatusTwo) {
    // Trying the display leaves an allocation of the desktop bus library that
    // no call frees; leak checking is not ours to do there.
    const std::string unreachable = std::string(kNoDisplay) + " DISPLAY=:9876 ASAN_OPTIONS=detect_leaks=0";
    // The first environment has no display variable at all. The second names a display that is not
    // expected to answer: env carries out its -u options before the settings that follow, so
    // DISPLAY ends up set. Both must give the same message and status.
    for (const std::string& environment : {std::string(kNoDisplay), unreachable}) {
        TempDir dir;
        RunResult r = runGame(environment, "--scene DrawTest --frames 3", dir);
        EXPECT_EQ(r.status, 2) << environment;
        EXPECT_NE(r.out.find("no display"), std::string::npos) << environment << ": " << r.out;
        EXPECT_NE(r.out.find("--headless"), std::string::npos) << environment << ": " << r.out;
    }
}

TEST(PresentationCommandLine, ABadInputScriptIsBadDataNamingItsLine) {
    TempDir dir;
    auto script = dir.write("taps.jsonl", "{\"frame\": 2, \"pointer\": \"tap\", \"x\": 1, \"y\": 1}\n{\"frame\": 3}\n");
    RunResult r = runGame(kNoDisplay, "--headless --scene DrawTest --frames 3 --input " + script.string(), dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("taps.jsonl:2:"), std::string::npos) << r.out;
}

TEST(PresentationCommandLine, AScreenshotThatCannotBeWrittenFailsTheRun) {
    TempDir dir;
    // The temporary folder is new and has no such subfolder, so the scene can run but its picture
    // has nowhere to go.
    std::string shot = (dir.path() / "no-such-folder" / "out.png").string();
    RunResult r = runGame(kNoDisplay, "--headless --scene DrawTest --frames 2 --screenshot " + shot, dir);
    // A failed write gives status 1, apart from the 2 that a bad input script or a missing display
    // gives.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("cannot write the screenshot"), std::string::npos) << r.out;
}
