// Every saver of the game played on real scenes of assets/ with the store's
// file operations going through the crash simulator, saved at the end of
// each frame and at exit as the game saves: a power cut after any operation
// of any of its saves leaves a store that loads as it was before or after
// that save, never older than what an earlier frame had saved. The recording
// of a run (--record) is a saver of its own: a cut anywhere leaves the first
// lines the run wrote, which load and replay.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "app/recording.h"
#include "engine/data/prefs_store.h"
#include "engine/input/input_script.h"
#include "objectives/sugar_manager.h"
#include "progress/menu_screen.h"
#include "support/crash_simulator.h"
#include "support/store_crash_check.h"
#include "support/test_world.h"

namespace {

namespace fs = std::filesystem;
using testing_support::CrashSimulator;
using testing_support::MenuScreen;
using Store = std::map<std::string, int>;

// The game's save at the end of every frame; each frame's saved state counts as shown.
struct FrameEndSaver : engine::EngineSystem {
    FrameEndSaver(engine::PrefsStore& store, CrashSimulator& sim, std::vector<size_t>& shown)
        : store(store), sim(sim), shown(shown) {}
    void onEndOfFrame(engine::World&) override {
        store.saveIfDirty();
        shown.push_back(sim.mark());
    }
    engine::PrefsStore& store;
    CrashSimulator& sim;
    std::vector<size_t>& shown;
};

const Store kTutorialsDone{{"tutorialPlayed", 1}, {"FinishedTutorial", 1}, {"FinishedMenuTutorial", 1}};

Store with(Store store, const Store& more) {
    for (const auto& [key, value] : more) store[key] = value;
    return store;
}

// Level1 after its countdown, won by the score, left by the end panel's menu control.
void winLevelOne(MenuScreen& screen) {
    screen.open("Level1");
    screen.t.runSeconds(4);
    auto* sugar = screen.world.findWithTag("SugarManager")->getComponent<game::SugarManager>();
    sugar->windMill = 80;
    sugar->score(20);
    screen.t.run(30);
    screen.tap("EndPanel/Content/MenuButton");
}

void buyAndUpgrade(MenuScreen& screen) {
    screen.open("ChooseHeroes");
    screen.tap("Screen/Card3/BuyButton");
    screen.tap("Screen/Card3/Portrait");  // closes the menu the purchase opened
    screen.tap("Screen/Card1/UpgradeButton");
}

void upgradeTheTutorialCard(MenuScreen& screen) {
    screen.open("TutorialChooseHeroes");
    screen.tap("Screen/Card0/Portrait");
    screen.tap("Screen/Card0/UpgradeButton");
    screen.t.run(2);
}

void resetFromTheSettings(MenuScreen& screen, const char* control) {
    screen.open("HomeMenu");
    screen.tap("Menu/SettingsButton");
    screen.tap("Settings/ResetButton");
    screen.tap(control);
    screen.t.runSeconds(3.5);  // a replay goes on through the opening scene's first run
}

TEST(SaversUnderPowerCuts, EverySaveLoadsAsTheStateBeforeOrAfterItAtEveryCrashPoint) {
    const struct {
        const char* saver;
        Store start;
        std::function<void(MenuScreen&)> play;
        Store saved;  // some of what the saves leave
    } rows[] = {
        {"a won battle", with(kTutorialsDone, {{"lastLevelCosen", 1}}), winLevelOne, {{"playedlevel1", 1}}},
        {"a purchase and an upgrade in the collection",
         with(kTutorialsDone, {{"coins", 1000}, {"xpLevel", 4}, {"player1", 0}, {"player2", 1}, {"player3", 2}, {"Hero_3_Level", 0}}),
         buyAndUpgrade,
         {{"Hero_3_Level", 1}, {"Hero_1_Level", 2}, {"coins", 550}, {"xpLevel", 6}}},
        {"the tutorial collection's upgrade and the menu tutorial's end",
         {{"tutorialPlayed", 1}, {"FinishedTutorial", 1}, {"coins", 200}, {"xpLevel", 3}, {"player1", 0}, {"player2", 1},
          {"player3", 2}, {"Hero_0_Level", 1}},
         upgradeTheTutorialCard,
         {{"Hero_0_Level", 2}, {"coins", 0}, {"xpLevel", 4}, {"FinishedMenuTutorial", 1}}},
        {"the opening scene's first run: the reset and the tutorial flags",
         {{"coins", 999}, {"FinishedTutorial", 1}, {"FinishedMenuTutorial", 1}},
         [](MenuScreen& screen) {
             screen.open("OpeningScene");
             screen.t.runSeconds(3.5);
         },
         {{"tutorialPlayed", 1}, {"FinishedTutorial", 0}, {"FinishedMenuTutorial", 0}, {"coins", 200}}},
        {"the settings' reset",
         with(kTutorialsDone, {{"coins", 5000}, {"playedlevel1", 1}}),
         [](MenuScreen& screen) { resetFromTheSettings(screen, "Settings/Confirm/ResetButton"); },
         {{"FinishedTutorial", 0}, {"FinishedMenuTutorial", 0}, {"coins", 400}, {"playedlevel1", 0}}},
        {"the settings' tutorial replay",
         with(kTutorialsDone, {{"coins", 5000}}),
         [](MenuScreen& screen) { resetFromTheSettings(screen, "Settings/Confirm/ReplayTutorialButton"); },
         {{"tutorialPlayed", 1}, {"FinishedTutorial", 0}, {"coins", 200}}},
        {"the settings' sound controls",
         kTutorialsDone,
         [](MenuScreen& screen) {
             screen.open("HomeMenu");
             screen.tap("Menu/SettingsButton");
             screen.tap("Settings/MusicMute");
             screen.tap("Settings/EffectsMute");
             screen.t.run(2);
         },
         {{"musicMuted", 1}, {"effectsMuted", 1}}},
        {"the settings' tutorial replay with the progress kept",
         with(kTutorialsDone, {{"coins", 5000}}),
         [](MenuScreen& screen) {
             screen.open("HomeMenu");
             screen.tap("Menu/SettingsButton");
             screen.tap("Settings/ReplayTutorialsButton");
             screen.t.run(2);
         },
         {{"tutorialPlayed", 1}, {"FinishedTutorial", 0}, {"FinishedMenuTutorial", 0}, {"coins", 5000}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.saver);
        testing_support::TempDir root;
        const fs::path file = root.path() / "prefs.json";
        {
            engine::PrefsStore start(file.string());
            start.load();
            for (const auto& [key, value] : row.start) start.setInt(key, value);
            ASSERT_TRUE(start.save());
        }
        CrashSimulator sim(root.path());
        engine::PrefsStore store(file.string(), sim.ops());
        store.load();
        testing_support::StoreCrashCheck check{"prefs.json", {sim.mark()}, {}};
        {
            FrameEndSaver saver(store, sim, check.shown);
            MenuScreen screen;
            screen.world.setPrefs(&store);
            screen.world.addSystem(&saver);
            row.play(screen);
            // The game's exit: the destroy hooks write, then the store saves.
            screen.world.destroyAllForLoad(true);
            if (store.dirty()) { EXPECT_TRUE(store.save()); }
            check.shown.push_back(sim.mark());
            screen.world.removeSystem(&saver);
        }
        engine::PrefsStore saved(file.string());
        saved.load();
        for (const auto& [key, value] : row.saved) EXPECT_EQ(saved.getInt(key, -1), value) << key;
        EXPECT_EQ(testing_support::firstBadCrashState(sim, check), "");
    }
}

// The lines of `bytes` that end in "\n", and whether anything follows them.
std::vector<std::string> wholeLines(const std::string& bytes, bool& tail) {
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t end; (end = bytes.find('\n', from)) != std::string::npos; from = end + 1)
        lines.push_back(bytes.substr(from, end - from));
    tail = from < bytes.size();
    return lines;
}

// The frame a recording's line names: an event's or a frame time's, the end's frame count.
uint64_t frameOfLine(const std::string& line) {
    const nlohmann::json j = nlohmann::json::parse(line);
    return j.contains("end") ? j["end"]["frames"].get<uint64_t>() : j["frame"].get<uint64_t>();
}

// Whether a crash state of the recording `file` holds the first lines of
// `written` and loads as a recording of them; why not, else. Before the
// writer's creation returned (`created` false) no recording may be there yet.
std::string checkRecordingState(const testing_support::FolderImage& files, const std::string& file,
                                const std::vector<std::string>& written, bool created) {
    const auto found = files.find(file);
    const std::string bytes = found != files.end() && found->second ? *found->second : "";
    bool tail = false;
    const std::vector<std::string> lines = wholeLines(bytes, tail);
    if (lines.empty()) return created ? "no whole line, not even the header" : "";
    for (size_t i = 0; i < lines.size(); ++i)
        if (i >= written.size() || lines[i] != written[i]) return "line " + std::to_string(i + 1) + " is not what was written";
    testing_support::TempDir dir;
    const std::filesystem::path path = dir.write("run.rec", bytes);
    try {
        const app::Recording r = app::Recording::load(path.string(), ST_VERSION);
        const bool all = lines.size() == written.size();
        if (r.end.has_value() != all) return "the end line is read wrongly";
        if (r.tornLine != (tail ? static_cast<int>(lines.size()) + 1 : 0)) return "the torn line is not the last";
        if (lines.size() > 1 && r.lastFrame != frameOfLine(lines.back())) return "the last frame is not the last line's";
    } catch (const engine::LoadError& e) {
        return std::string("refused: ") + e.what();
    }
    return "";
}

TEST(SaversUnderPowerCuts, RecordLeavesTheFirstLinesItWroteWhichReplayAtEveryCrashPoint) {
    constexpr double kDt = 1.0 / 60;
    constexpr int kFrames = 60 * 30;
    testing_support::TempDir root;
    CrashSimulator sim(root.path());
    MenuScreen screen;
    screen.open("Level1");
    const nlohmann::json header{{"recording", "sugar-tactics"}, {"version", ST_VERSION}, {"seed", 11},
                                {"scene", "Level1"},            {"frame_time", kDt},     {"prefs", {{"coins", 5}}}};
    std::vector<size_t> frameEnds;  // the operations done by the end of each frame, from frame 1
    {
        app::RecordingWriter writer((root.path() / "run.rec").string(), header, sim.ops());
        frameEnds.push_back(sim.mark());
        screen.presentation.playScript(engine::InputScript::load(ST_TEST_DATA "/robustness/player.jsonl"));
        screen.presentation.recordInput([&](uint64_t frame, const engine::InputEvent& e) { writer.event(frame, e); });
        for (int frame = 1; frame <= kFrames; ++frame) {
            writer.frame(static_cast<uint64_t>(frame), kDt);
            screen.t.run(1, kDt);
            frameEnds.push_back(sim.mark());
        }
        writer.end(kFrames, "frames", {{"frames", kFrames}});
        ASSERT_TRUE(writer.good());
    }
    const size_t created = frameEnds.front();
    bool tail = false;
    std::ifstream in(root.path() / "run.rec", std::ios::binary);
    const std::vector<std::string> written = wholeLines(std::string(std::istreambuf_iterator<char>(in), {}), tail);
    ASSERT_GT(written.size(), 10u) << "the player's taps were to be recorded";

    for (size_t count = 0; count <= sim.operations().size(); ++count)
        for (const testing_support::CrashState& state : sim.crashStatesAfter(count)) {
            const std::string fault = checkRecordingState(state.files, "run.rec", written, count >= created);
            ASSERT_EQ(fault, "") << "a cut after " << count << " operations (" << state.how << ")";
        }

    // Nothing written waits more than a second of play for its sync.
    using Kind = testing_support::FileOperation::Kind;
    const auto& ops = sim.operations();
    const auto frameOf = [&](size_t op) {
        return static_cast<size_t>(std::upper_bound(frameEnds.begin(), frameEnds.end(), op) - frameEnds.begin());
    };
    for (size_t w = 0; w < ops.size(); ++w) {
        if (ops[w].kind != Kind::Write) continue;
        size_t s = w + 1;
        while (s < ops.size() && ops[s].kind != Kind::SyncFile) ++s;
        ASSERT_LT(s, ops.size()) << describe(ops[w]) << " is never synced";
        EXPECT_LE(frameOf(s) - frameOf(w), 61u) << describe(ops[w]) << " in frame " << frameOf(w) << ", synced in frame "
                                                << frameOf(s);
    }
}

}  // namespace
