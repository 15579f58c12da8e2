// The executable as a user runs it: flags, reports, exit statuses, determinism.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "support/run_command.h"
#include "support/test_world.h"

namespace {

using RunResult = testing_support::CommandResult;

// Runs the game binary with `args` (and a fresh store), capturing stdout.
RunResult runGame(const std::string& args, const testing_support::TempDir& dir) {
    // The offscreen and dummy drivers let the binary run without a display or sound device.
    // Standard error is merged into the output, so the tests can look for error messages in the
    // same string as the report.
    std::string command = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ") + ST_BINARY + " --prefs " +
                          (dir.path() / "prefs.json").string() + " " + args + " 2>&1";
    return testing_support::runCommand(command);
}

}  // namespace

TEST(CommandLine, HelpListsEveryFlag) {
    testing_support::TempDir dir;
    RunResult r = runGame("--help", dir);
    EXPECT_EQ(r.status, 0);
    for (const char* flag : {"--scene", "--headless", "--fixed-dt", "--frames", "--seconds", "--seed", "--prefs", "--log",
                             "--input", "--screenshot", "--at-frame", "--report", "--record", "--replay", "--dump-prefs", "--version",
                             "--autoplay", "simulate"})
        EXPECT_NE(r.out.find(flag), std::string::npos) << flag;
}

TEST(CommandLine, HeadlessRunPrintsTheReport) {
    testing_support::TempDir dir;
    RunResult r = runGame("--headless --scene 0 --frames 120 --seed 3 --report -", dir);
    ASSERT_EQ(r.status, 0) << r.out;
    // The whole output is parsed, so a single stray log line on either stream would make the parse
    // throw and fail the test.
    nlohmann::json report = nlohmann::json::parse(r.out);
    EXPECT_EQ(report["scene"], "OpeningScene");
    EXPECT_EQ(report["build_index"], 0);
    EXPECT_EQ(report["frames"], 120);
    EXPECT_EQ(report["exit_reason"], "frames");
    // No --fixed-dt is given, so this also pins the default headless step: 120 frames at 1/60 s
    // are 2 s.
    EXPECT_NEAR(report["game_clock"].get<double>(), 2.0, 1e-9);
}

TEST(CommandLine, SecondsCountSimulatedRealTime) {
    testing_support::TempDir dir;
    RunResult r = runGame("--headless --scene 0 --seconds 1 --fixed-dt 0.02 --report -", dir);
    ASSERT_EQ(r.status, 0) << r.out;
    // One second in steps of 0.02 s is 50 frames, however long the run really takes.
    EXPECT_EQ(nlohmann::json::parse(r.out)["frames"], 50);
}

TEST(CommandLine, BadArgumentsAndBadDataExitWithStatusTwo) {
    testing_support::TempDir dir;
    // The only component of the only entity has an unregistered type, which is why the expected
    // message points at /entities/0/components/Nope.
    auto scene = dir.write("Broken.json", R"({"entities": [{"components": {"Nope": {}}}]})");
    struct Case {
        std::string args;
        // A fragment to find anywhere in the output, so the temporary directory in front of the
        // file name doesn't matter.
        std::string message;
    } cases[] = {
        {"--headless --scene " + scene.string() + " --frames 1", "Broken.json: /entities/0/components/Nope: unknown component type"},
        {"--headless --scene NoSuchScene --frames 1", "no scene 'NoSuchScene'"},
        {"--frames lots", "--frames"},
        {"--headless --at-frame 3", "--at-frame needs --screenshot"},
    };
    for (const Case& c : cases) {
        RunResult r = runGame(c.args, dir);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << "\n" << r.out;
    }
}

TEST(CommandLine, SameSeedGivesTheSameReport) {
    // Each run gets a directory of its own; with a shared one the second would start from the
    // store the first left behind, and a difference could come from that instead of the seed.
    testing_support::TempDir a, b;
    RunResult first = runGame("--headless --scene 0 --frames 90 --seed 7 --report -", a);
    RunResult second = runGame("--headless --scene 0 --frames 90 --seed 7 --report -", b);
    ASSERT_EQ(first.status, 0) << first.out;
    // The raw text is compared, so even the order of keys and the printed digits must agree.
    EXPECT_EQ(first.out, second.out);
}

// From an empty store the game would record the result for level 3.
TEST(CommandLine, ALevelOpenedByNameOrIndexRecordsItsResultForThatLevel) {
    const struct {
        const char* scene;
        // The level expected in the store, which is not the build index: index 9 opens level 2.
        int level;
    } cases[] = {{"Level1", 1}, {"9", 2}, {"Level10", 10}};
    for (const auto& c : cases) {
        // A fresh store for each case, so the level found can't be left over from the case before.
        testing_support::TempDir dir;
        RunResult run = runGame(std::string("--headless --frames 2 --scene ") + c.scene, dir);
        ASSERT_EQ(run.status, 0) << c.scene << ": " << run.out;
        // A second process reads the store back from the same directory, so this checks what
        // reached the file, not what the first run held in memory.
        nlohmann::json store = nlohmann::json::parse(runGame("--dump-prefs", dir).out);
        EXPECT_EQ(store["lastLevelCosen"], c.level) << c.scene;
        EXPECT_EQ(store["isToLevel"], 1) << c.scene;
    }
    testing_support::TempDir dir;
    ASSERT_EQ(runGame("--headless --frames 2 --scene HomeMenu", dir).status, 0);
    // The home menu saves its progress as it ends, with the values an empty store reads.
    nlohmann::json store = nlohmann::json::parse(runGame("--dump-prefs", dir).out);
    // This is the telling check: level 3 below is also what an empty store gives, so it alone
    // wouldn't show whether a level was chosen.
    EXPECT_EQ(store["isToLevel"], 0) << "other scenes choose no level";
    EXPECT_EQ(store["lastLevelCosen"], 3);
}
