// Recordings and replays by the executable: every scripted run of the tests
// recorded and replayed to the same report, a window's recording replayed
// headless, and every damaged recording refused with its file and line.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "play/game_process.h"
#include "support/run_command.h"
#include "support/test_world.h"

namespace {

namespace fs = std::filesystem;
using testing_support::CommandResult;
using testing_support::TempDir;

CommandResult runGame(const std::string& args, const std::string& env = "") {
    return testing_support::runCommand(
        fmt::format("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy {} {} {} 2>&1", env, ST_BINARY, args));
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> linesOf(const fs::path& path) {
    std::vector<std::string> lines;
    std::istringstream in(readFile(path));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void writeLines(const fs::path& path, const std::vector<std::string>& lines) {
    std::ofstream out(path, std::ios::binary);
    for (const std::string& line : lines) out << line << '\n';
}

struct ScriptedRun {
    const char* name;
    const char* store;  // a store file of tests/data to start from, or empty
    const char* args;
};

// The scripted runs of the tests: a Level1 battle to its end, one paused by a
// lost focus and resumed, the README's first win from the opening scene, and
// the first run through the tutorials.
const ScriptedRun kScriptedRuns[] = {
    {"Level1", "", "--scene Level1 --seed 4 --input " ST_TEST_DATA "/robustness/player.jsonl --seconds 120"},
    {"FocusLost", "", "--scene Level1 --seed 4 --input " ST_TEST_DATA "/robustness/focus_pause.jsonl --frames 900"},
    {"FirstWin", ST_TEST_DATA "/progress/tutorials_done.json",
     "--seed 11 --input " ST_TEST_DATA "/progress/first_win.jsonl --seconds 60"},
    {"FirstRun", "", "--seed 5 --input " ST_TEST_DATA "/tutorials/first_run.jsonl --seconds 40"},
};

// Records `run` into dir/run.rec, headless, or in a window when `mode` is
// empty; returns the run's report.
nlohmann::json record(const ScriptedRun& run, const TempDir& dir, const std::string& mode = "--headless") {
    fs::path prefs = dir.path() / "prefs.json";
    if (*run.store) fs::copy_file(run.store, prefs, fs::copy_options::overwrite_existing);
    const bool window = mode.empty();
    CommandResult r = runGame(fmt::format("{} {} --prefs {} --record {} --report {}", mode, run.args, prefs.string(),
                                          (dir.path() / "run.rec").string(), (dir.path() / "recorded.json").string()),
                              window ? "ASAN_OPTIONS=detect_leaks=0" : "");
    EXPECT_EQ(r.status, 0) << r.out;
    return nlohmann::json::parse(readFile(dir.path() / "recorded.json"));
}

CommandResult replay(const fs::path& recording, const fs::path& report, const std::string& mode = "--headless") {
    return runGame(fmt::format("{} --replay {} --report {}", mode, recording.string(), report.string()));
}

// A replay of a recording without its end line: it says so and plays up to its last recorded frame.
void expectPlayedWithoutItsEnd(const CommandResult& r, const fs::path& report, uint64_t lastFrame) {
    EXPECT_NE(r.out.find("has no end line"), std::string::npos) << r.out;
    nlohmann::json played = nlohmann::json::parse(readFile(report));
    EXPECT_EQ(played["frames"], lastFrame);
    EXPECT_EQ(played["exit_reason"], "end of recording");
}

}  // namespace

TEST(Replay, EveryScriptedRunOfTheTestsReplaysToTheSameReportAndLeavesTheStoreAlone) {
    for (const ScriptedRun& run : kScriptedRuns) {
        SCOPED_TRACE(run.name);
        TempDir dir;
        nlohmann::json recorded = record(run, dir);
        std::string storeAfterRecording = readFile(dir.path() / "prefs.json");
        CommandResult r = replay(dir.path() / "run.rec", dir.path() / "replayed.json");
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(nlohmann::json::parse(readFile(dir.path() / "replayed.json")), recorded);
        EXPECT_EQ(readFile(dir.path() / "prefs.json"), storeAfterRecording);
    }
    // The battle must have been played, not only started, and the lost focus
    // must have paused the other one: 720 frames after the countdown at 60 a
    // second are 12 s of game time, less the pause.
    TempDir dir;
    nlohmann::json recorded = record(kScriptedRuns[0], dir);
    EXPECT_NE(recorded["battle"]["outcome"], "none") << recorded.dump(2);
    TempDir focusDir;
    nlohmann::json paused = record(kScriptedRuns[1], focusDir);
    EXPECT_LT(paused["game_clock"].get<double>(), 12.0 - 5.0) << paused.dump(2);
}

// A window (SDL's offscreen driver) runs on the clock on the wall: every
// frame has a frame time of its own, which the recording keeps. The window's
// libraries keep a few allocations to the end, which the sanitizer build's
// leak check would report as the game's: it is off for that run.
TEST(Replay, AWindowsRecordingReplaysHeadlessToTheSameReport) {
    TempDir dir;
    ScriptedRun run{"Window", "", "--scene Level1 --seed 4 --input " ST_TEST_DATA "/robustness/player.jsonl --frames 500"};
    nlohmann::json recorded = record(run, dir, "");  // no --headless
    ASSERT_GT(linesOf(dir.path() / "run.rec").size(), 500u) << "a frame time line a frame";
    CommandResult r = replay(dir.path() / "run.rec", dir.path() / "replayed.json");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(nlohmann::json::parse(readFile(dir.path() / "replayed.json")), recorded);
}

TEST(Replay, ARecordingThatIsDamagedOrFromAnotherVersionIsRefusedNamingItsFileAndLine) {
    TempDir dir;
    record(kScriptedRuns[0], dir);
    const std::vector<std::string> good = linesOf(dir.path() / "run.rec");
    ASSERT_GT(good.size(), 4u);
    nlohmann::json header = nlohmann::json::parse(good[0]);
    nlohmann::json otherVersion = header;
    otherVersion["version"] = "0.0.1";
    const std::string last = std::to_string(good.size());

    struct Damage {
        const char* name;
        size_t line;  // 0-based line to replace, or to cut after when `text` is empty
        std::string text;
        std::string message;
    };
    const std::string cut = good[2].substr(0, good[2].size() / 2);
    const Damage damages[] = {
        {"another version", 0, otherVersion.dump(), ":1: recorded by sugar-tactics 0.0.1, this is " ST_VERSION},
        {"not a recording", 0, R"({"frame": 1, "pointer": "tap", "x": 1, "y": 2})", ":1: not a recording"},
        {"a line cut short", 2, cut, ":3: invalid JSON"},
        {"an unknown event", 2, R"({"frame": 500, "pointer": "pinch", "x": 1, "y": 2})", ":3: \"pointer\" must be"},
        {"frames out of order", 3, R"({"frame": 1, "pointer": "up", "x": 1, "y": 2})", ":4: frame 1 after frame"},
        {"an event at a game time", 2, R"({"time": 3, "pointer": "up", "x": 1, "y": 2})",
         ":3: a recorded event is due at a \"frame\""},
        {"a damaged end", good.size() - 1, R"({"end": {"frames": "many"}})", ":" + last + ": an end line is"},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        std::vector<std::string> lines = good;
        lines[d.line] = d.text;
        fs::path damaged = dir.path() / "damaged.rec";
        writeLines(damaged, lines);
        CommandResult r = replay(damaged, dir.path() / "replayed.json");
        EXPECT_EQ(r.status, 2) << r.out;
        EXPECT_NE(r.out.find(damaged.string() + d.message), std::string::npos) << r.out;
    }
    {
        SCOPED_TRACE("a line after the end");
        std::vector<std::string> lines = good;
        lines.push_back(good[1]);
        writeLines(dir.path() / "damaged.rec", lines);
        CommandResult r = replay(dir.path() / "damaged.rec", dir.path() / "replayed.json");
        EXPECT_EQ(r.status, 2) << r.out;
        EXPECT_NE(r.out.find(":" + std::to_string(lines.size()) + ": a line after the end line"), std::string::npos)
            << r.out;
    }
}

// A tap moved elsewhere is a well-formed line: the replay plays another
// battle, sees its report differ from the recorded one and fails.
TEST(Replay, AReplayThatGoesAnotherWayThanItsRecordingFails) {
    TempDir dir;
    record(kScriptedRuns[0], dir);
    std::vector<std::string> lines = linesOf(dir.path() / "run.rec");
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
        nlohmann::json event = nlohmann::json::parse(lines[i]);
        if (event.contains("x")) event["x"] = 540 - event["x"].get<double>();
        lines[i] = event.dump();
    }
    writeLines(dir.path() / "moved.rec", lines);
    CommandResult r = replay(dir.path() / "moved.rec", dir.path() / "replayed.json");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("the replay went another way than the recording"), std::string::npos) << r.out;
}

// A run killed while it records (SIGKILL, in a window, which runs on the
// clock on the wall) has no end line: every line it wrote is whole, and its
// replay plays every frame the file holds and says that the end is missing.
TEST(Replay, ARecordingKilledMidRunPlaysItsRecordedFrames) {
    TempDir dir;
    fs::path recording = dir.path() / "killed.rec";
    constexpr std::size_t kLinesBeforeTheKill = 10;
    {
        // No end of its own; killed once it has recorded a few frames, however
        // long a loaded machine takes to start it.
        play::GameProcess game({"--scene", "Level1", "--seed", "4", "--prefs", (dir.path() / "prefs.json").string(), "--input",
                                ST_TEST_DATA "/robustness/player.jsonl", "--record", recording.string()},
                               (dir.path() / "output.txt").string());
        while (std::ranges::count(readFile(recording), '\n') <= static_cast<std::ptrdiff_t>(kLinesBeforeTheKill)) {
            ASSERT_FALSE(game.ended()) << "the run ended before the kill: " << readFile(dir.path() / "output.txt");
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        game.signal(SIGKILL);
        ASSERT_EQ(game.wait(), -SIGKILL) << readFile(dir.path() / "output.txt");
    }
    std::vector<std::string> lines = linesOf(recording);
    ASSERT_GT(lines.size(), kLinesBeforeTheKill);
    uint64_t lastFrame = nlohmann::json::parse(lines.back())["frame"].get<uint64_t>();
    CommandResult r = replay(recording, dir.path() / "replayed.json");
    ASSERT_EQ(r.status, 0) << r.out;
    expectPlayedWithoutItsEnd(r, dir.path() / "replayed.json", lastFrame);
}

TEST(Replay, AReplayTakesNoSceneSeedOrInputOfItsOwn) {
    TempDir dir;
    record(kScriptedRuns[0], dir);
    for (const char* flag : {"--scene Level2", "--seed 3", "--input x.jsonl", "--frames 10", "--record y.rec",
                             "--prefs z.json"}) {
        SCOPED_TRACE(flag);
        CommandResult r = runGame(fmt::format("--headless --replay {} {}", (dir.path() / "run.rec").string(), flag));
        EXPECT_EQ(r.status, 2) << r.out;
        EXPECT_NE(r.out.find("excludes"), std::string::npos) << r.out;
    }
}

// What is no recording or input script is refused at once, before it is read
// whole or parsed: a line past its cap, a line nested past the store's cap, a
// file past its cap (a sparse one, which takes no room), a folder, and
// /dev/zero, which never ends (the time limit only keeps a fault from
// hanging the suite: the cap comes first).
TEST(Replay, AFileThatIsNoRecordingOrScriptIsRefusedBeforeItIsReadWhole) {
    TempDir dir;
    const fs::path longLine = dir.write("long.rec", std::string(17 * 1024 * 1024, '[') + "\n");
    const fs::path deep = dir.write("deep.rec", std::string(100, '[') + std::string(100, ']') + "\n");
    const fs::path huge = dir.path() / "huge.rec";
    { std::ofstream(huge) << "{}"; }
    fs::resize_file(huge, 300u * 1024 * 1024);
    const struct {
        const char* flag;
        std::string file;
        std::string message;
    } rows[] = {
        {"--replay", longLine.string(), longLine.string() + ":1: a line longer than 16842752 bytes"},
        {"--input", longLine.string(), longLine.string() + ":1: a line longer than 4096 bytes"},
        {"--replay", deep.string(), deep.string() + ":1: nested deeper than 16 levels"},
        {"--input", deep.string(), deep.string() + ":1: nested deeper than 16 levels"},
        {"--replay", huge.string(), huge.string() + ": is larger than 268435456 bytes, not a recording"},
        {"--replay", dir.path().string(), dir.path().string() + ": is a folder, not a recording"},
        {"--input", dir.path().string(), dir.path().string() + ": is a folder, not an input script"},
        {"--replay", "/dev/zero", "/dev/zero: is a device, not a recording"},
        {"--input", "/dev/zero", "/dev/zero: is a device, not an input script"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.flag) + " " + row.file);
        const std::string scene = std::string(row.flag) == "--input" ? "--scene Level1 --frames 2 " : "";
        CommandResult r = runGame(fmt::format("--headless {}{} {}", scene, row.flag, row.file), "timeout 60");
        EXPECT_EQ(r.status, 2) << r.out;
        EXPECT_NE(r.out.find("sugar-tactics: " + row.message), std::string::npos) << r.out;
    }
}

// A power cut or a kill leaves the last line torn: cut off, or zeros where
// the disk lost its last block. The whole lines before it play, the replay
// says so and ends as a recording without its end does. Only the last line
// may be torn: the same damage on a line before it is refused.
TEST(Replay, ATornLastLinePlaysTheWholeLinesBeforeItAndATornLineBeforeTheLastIsRefused) {
    TempDir dir;
    record(kScriptedRuns[0], dir);
    std::vector<std::string> lines = linesOf(dir.path() / "run.rec");
    lines.pop_back();  // the end line: the run was cut off before it
    ASSERT_GT(lines.size(), 4u);
    const std::string lastEvent = lines.back();
    lines.pop_back();
    const uint64_t lastWholeFrame = nlohmann::json::parse(lines.back())["frame"].get<uint64_t>();
    std::string whole;
    for (const std::string& line : lines) whole += line + "\n";
    const std::string torn = std::to_string(lines.size() + 1);
    const struct {
        const char* name;
        std::string bytes;
        int status;
        std::string message;
    } rows[] = {
        {"cut off", whole + lastEvent.substr(0, lastEvent.size() / 2), 0, ":" + torn + ": the last line is torn"},
        {"zeros", whole + std::string(300, '\0'), 0, ":" + torn + ": the last line is torn"},
        {"cut off with zeros after it", whole + lastEvent.substr(0, 9) + std::string(100, '\0'), 0,
         ":" + torn + ": the last line is torn"},
        {"cut off before a line after it", whole + lastEvent.substr(0, 9) + "\n" + lastEvent, 2,
         ":" + torn + ": invalid JSON"},
        {"the header cut off", lines[0].substr(0, 40), 2, ":1: the first line is torn"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path file = dir.write("torn.rec", row.bytes);
        fs::remove(dir.path() / "replayed.json");
        CommandResult r = replay(file, dir.path() / "replayed.json");
        EXPECT_EQ(r.status, row.status) << r.out;
        EXPECT_NE(r.out.find(file.string() + row.message), std::string::npos) << r.out;
        if (row.status == 0) expectPlayedWithoutItsEnd(r, dir.path() / "replayed.json", lastWholeFrame);
    }
}

// A recording of a hundred thousand events (the pointer moved many times
// every frame, between the player's taps) replays to the report it recorded.
TEST(Replay, ARecordingOfManyEventsReplaysToTheSameReport) {
    TempDir dir;
    std::string script = readFile(ST_TEST_DATA "/robustness/player.jsonl");
    for (int frame = 1; frame <= 1000; ++frame)
        for (int i = 0; i < 100; ++i)
            script += fmt::format(R"({{"frame": {}, "pointer": "move", "x": {}, "y": {}}})", frame, (frame * 7 + i) % 540,
                                  (frame * 13 + i * 3) % 960) + "\n";
    const fs::path input = dir.write("many.jsonl", script);
    const std::string args = "--scene Level1 --seed 4 --frames 1200 --input " + input.string();
    const ScriptedRun many{"Many", "", args.c_str()};
    nlohmann::json recorded = record(many, dir);
    ASSERT_GT(linesOf(dir.path() / "run.rec").size(), 100000u);
    CommandResult r = replay(dir.path() / "run.rec", dir.path() / "replayed.json");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(nlohmann::json::parse(readFile(dir.path() / "replayed.json")), recorded);
}
