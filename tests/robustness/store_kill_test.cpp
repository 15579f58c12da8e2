// Every saver of the real game, played on a store in a temporary folder and
// stopped at random moments: by SIGKILL, after which the store must hold the
// complete state from before or after a save, and by SIGTERM or SIGINT, after
// which it must hold everything the game wrote before the signal. The savers:
// a battle of Level1; a purchase, a closed card menu and an upgrade in the
// collection, each saved at once; the tutorial collection's upgrade, saved
// at once as well, then the menu tutorial's flag; and the settings' tutorial replay, which
// resets, goes through the opening scene's first run (a second reset and
// "tutorialPlayed") and writes the tutorial flags. The recording of a run
// (--record) is a saver of its own: after a SIGKILL its lines are whole, or
// its last one torn, and it replays; after SIGTERM or SIGINT it has its end
// and replays to the report of the run.
//
// ctest runs a few rounds of each; ST_KILL_ROUNDS=200 runs the long version
// (see the README), ST_KILL_SEED=N repeats the moments of an earlier run.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <sys/inotify.h>
#include <thread>

#include "app/application.h"
#include "engine/core/engine_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/prefs_store.h"
#include "play/game_process.h"
#include "progress/menu_screen.h"
#include "robustness/folder_watch.h"
#include "support/crash_simulator.h"
#include "support/test_world.h"

namespace {

namespace fs = std::filesystem;
using robustness::FolderWatch;
using play::GameProcess;
using Clock = std::chrono::steady_clock;

const char* const kRoundKey = "robustness.round";

// One saver: the scene a run opens, how long a whole run is, the values set
// over every key of the game so that the run changes them, and the taps that
// play it (played in a test world from the run's store and kept as its input
// script), else a committed input script.
struct Saver {
    const char* name;
    const char* scene;
    int frames;
    nlohmann::json start;
    void (*taps)(testing_support::MenuScreen&) = nullptr;
    const char* input = nullptr;
    bool records = false;  // --record
};

// Names a saver in the test's name, where the pointer would be.
void PrintTo(const Saver* saver, std::ostream* out) { *out << saver->name; }

// Spaced out, so that a kill at a random moment falls between two saves as
// well as in one.
constexpr int kFramesBetweenTaps = 100;

void buyCloseAndUpgrade(testing_support::MenuScreen& screen) {
    for (const char* control : {"Screen/Card3/BuyButton", "Screen/Card3/Portrait", "Screen/Card1/UpgradeButton"}) {
        screen.t.run(kFramesBetweenTaps);
        screen.tap(control);
    }
}

void upgradeTheTutorialCard(testing_support::MenuScreen& screen) {
    for (const char* control : {"Screen/Card0/Portrait", "Screen/Card0/UpgradeButton"}) {
        screen.t.run(kFramesBetweenTaps);
        screen.tap(control);
    }
}

void soundSettings(testing_support::MenuScreen& screen) {
    for (const char* control : {"Menu/SettingsButton", "Settings/MusicSofter", "Settings/EffectsMute", "Settings/MusicMute"}) {
        screen.t.run(kFramesBetweenTaps);
        screen.tap(control);
    }
}

void replayTheTutorialsKeepingTheProgress(testing_support::MenuScreen& screen) {
    for (const char* control : {"Menu/SettingsButton", "Settings/ReplayTutorialsButton"}) {
        screen.t.run(kFramesBetweenTaps);
        screen.tap(control);
    }
}

void replayTheTutorials(testing_support::MenuScreen& screen) {
    for (const char* control : {"Menu/SettingsButton", "Settings/ResetButton", "Settings/Confirm/ReplayTutorialButton"}) {
        screen.t.run(kFramesBetweenTaps);
        screen.tap(control);
    }
}

const Saver kSavers[] = {
    // The frames run past the countdown's end at 60 frames a second; the
    // battle's first frame sets the level chosen back to 1, to be played.
    {"Battle", "Level1", 7000, {{"isToLevel", 0}, {"lastLevelCosen", 3}}, nullptr, ST_TEST_DATA "/robustness/player.jsonl"},
    {"Collection", "ChooseHeroes", 500,
     {{"tutorialPlayed", 1}, {"coins", 1000}, {"xpLevel", 4}, {"player1", 0}, {"player2", 1}, {"player3", 2}, {"Hero_3_Level", 0}},
     buyCloseAndUpgrade},
    // The upgrade ends the menu tutorial and opens the real collection.
    {"TutorialCollection", "TutorialChooseHeroes", 400,
     {{"tutorialPlayed", 1}, {"FinishedTutorial", 1}, {"FinishedMenuTutorial", 0}, {"coins", 200}, {"xpLevel", 3},
      {"player1", 0}, {"player2", 1}, {"player3", 2}, {"Hero_0_Level", 1}},
     upgradeTheTutorialCard},
    // The replay leads through the opening scene's three seconds into the first tutorial.
    {"TutorialReplay", "HomeMenu", 600,
     {{"tutorialPlayed", 1}, {"FinishedTutorial", 1}, {"FinishedMenuTutorial", 1}, {"coins", 5000}, {"playedlevel1", 1}},
     replayTheTutorials},
    {"SoundSettings", "HomeMenu", 500, {{"tutorialPlayed", 1}, {"FinishedTutorial", 1}, {"FinishedMenuTutorial", 1}},
     soundSettings},
    {"TutorialReplayKeepingProgress", "HomeMenu", 400,
     {{"tutorialPlayed", 1}, {"FinishedTutorial", 1}, {"FinishedMenuTutorial", 1}, {"coins", 5000}, {"playedlevel1", 1}},
     replayTheTutorialsKeepingTheProgress},
    {"Record", "Level1", 7000, {{"isToLevel", 0}, {"lastLevelCosen", 3}}, nullptr, ST_TEST_DATA "/robustness/player.jsonl",
     true},
};

int envOr(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A store's values as text, so that NaN equals NaN.
using State = std::string;

State stateOf(const engine::PrefsStore& store) { return store.toJson().dump(); }

// The values the game left, loaded as the game's next start would load them;
// `problems` gets every error line that load wrote.
State loadState(const fs::path& file, std::string& problems) {
    engine::LogCapture log;
    engine::PrefsStore store(file.string());
    store.load();
    problems = log.joined();
    return stateOf(store);
}

// The values of `save` that `start` does not hold, or holds otherwise.
nlohmann::json changes(const nlohmann::json& start, const nlohmann::json& save) {
    nlohmann::json changed = nlohmann::json::object();
    for (const auto& [key, value] : save.items())
        if (!start.contains(key) || start[key].dump() != value.dump()) changed[key] = value;
    return changed;
}

void setValues(engine::PrefsStore& store, const nlohmann::json& values) {
    for (const auto& [key, value] : values.items()) {
        if (value.is_number_integer()) store.setInt(key, value.get<int>());
        else if (value.is_number()) store.setFloat(key, value.get<float>());
        else store.setString(key, value.get<std::string>());
    }
}

// The values of a store file as a test reads them while the game runs: the
// read need not last, so it does not wait on a sync of the folder.
nlohmann::json valuesIn(const fs::path& file) {
    engine::PrefsStore store(file.string(), testing_support::unsyncedFileOps());
    store.load();
    return store.toJson();
}

class SaverRun {
public:
    explicit SaverRun(const Saver& saver) : saver_(saver), prefs_(dir_.path() / "prefs.json") {}

    const fs::path& prefs() const { return prefs_; }
    fs::path file(const std::string& name) const { return dir_.path() / name; }

    std::vector<std::string> args(int frames) const {
        std::vector<std::string> args{"--headless", "--scene", saver_.scene, "--seed", "11", "--frames", std::to_string(frames),
                                      "--prefs", prefs_.string(), "--report", file("report.json").string()};
        if (!input_.empty()) args.insert(args.end(), {"--input", input_});
        if (saver_.records) args.insert(args.end(), {"--record", recording().string()});
        return args;
    }
    bool records() const { return saver_.records; }
    fs::path recording() const { return file("run.rec"); }

    // Replays the recording; its exit status, the report in `report`.
    int replay(const fs::path& report) {
        GameProcess game({"--headless", "--replay", recording().string(), "--report", report.string()},
                         file("replay.txt").string());
        return game.wait();
    }
    int wholeRun() const { return saver_.frames; }

    // The run's input: the saver's taps played from the store `start`, or its script.
    void setInput(const nlohmann::json& start) {
        if (!saver_.taps) {
            input_ = saver_.input ? saver_.input : "";
            return;
        }
        testing_support::MenuScreen screen;
        setValues(screen.t.prefs, start);
        screen.open(saver_.scene);
        saver_.taps(screen);
        input_ = dir_.write("taps.jsonl", screen.script).string();
    }

    // Puts the store in the state a round starts from: the values of `base`,
    // and the round's number, which the game never touches, so that a store
    // of an earlier round shows.
    State prepare(const nlohmann::json& base, int round) const {
        engine::PrefsStore store(prefs_.string());
        store.load();
        store.deleteAll();
        setValues(store, base);
        store.setInt(kRoundKey, round);
        EXPECT_TRUE(store.save());
        return stateOf(store);
    }

    int run(int frames) {
        GameProcess game(args(frames), file("output.txt").string());
        return game.wait();
    }

private:
    const Saver& saver_;
    testing_support::TempDir dir_;
    fs::path prefs_;
    std::string input_;
};

// What a whole run from `start` saves: the changes of each save, the number
// of file changes in the folder and the run's length.
struct Reference {
    std::vector<nlohmann::json> saves;
    int fileChanges = 0;
    Clock::duration length{};
};

// Sees every save of a run played in this process, whatever the load on the
// machine: the store writes only from the game's thread, so at the end of a
// frame the game waits while the main file holds the frame's last save and
// the backup the one before. A frame that saved more often could hide a save
// and fails the run.
class SaveRecorder : public engine::EngineSystem {
public:
    SaveRecorder(const fs::path& prefs, const nlohmann::json& start, Reference& reference)
        : prefs_(prefs), start_(start), reference_(reference), watch_(prefs.parent_path()) {}

    void onEndOfFrame(engine::World&) override { look(); }

    // Records the saves since the last look.
    void look() {
        int saves = 0;
        while (std::optional<FolderWatch::Change> change = watch_.next(0)) {
            ++reference_.fileChanges;
            if (change->name == prefs_.filename() && (change->mask & IN_MOVED_TO)) ++saves;
        }
        ASSERT_LE(saves, 2) << "saves between two looks; the backup shows only the one before the last";
        if (saves == 2) reference_.saves.push_back(changes(start_, valuesIn(prefs_.string() + ".bak")));
        if (saves >= 1) reference_.saves.push_back(changes(start_, valuesIn(prefs_)));
    }

private:
    fs::path prefs_;
    nlohmann::json start_;
    Reference& reference_;
    FolderWatch watch_;
};

// The game of `args` run in this process, as the executable runs it.
int runInProcess(std::vector<std::string> args, const std::function<void(engine::World&)>& beforeLoop) {
    args.insert(args.begin(), "sugar-tactics");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    app::Options options;
    if (std::optional<int> status = app::parseOptions(static_cast<int>(argv.size()), argv.data(), options)) return *status;
    return app::run(options, beforeLoop);
}

// The run the signals stop, played whole with every save recorded.
Reference recordWholeRun(SaverRun& run, const nlohmann::json& start) {
    Reference reference;
    SaveRecorder recorder(run.prefs(), start, reference);
    const Clock::time_point begin = Clock::now();
    EXPECT_EQ(runInProcess(run.args(run.wholeRun()), [&](engine::World& world) { world.addSystem(&recorder); }), 0);
    reference.length = Clock::now() - begin;
    recorder.look();  // the save at exit
    return reference;
}

// Waits, however long a loaded machine takes, for the first save of a run:
// the game is then in its loop and handles signals. False when it ended first.
bool waitForFirstSave(FolderWatch& watch, GameProcess& game, const fs::path& prefs) {
    for (;;) {
        if (std::optional<FolderWatch::Change> change = watch.next(20)) {
            if (change->name == prefs.filename() && (change->mask & IN_MOVED_TO)) return true;
        } else if (game.ended()) {
            return false;
        }
    }
}

class StoreUnderSignals : public testing::TestWithParam<const Saver*> {
protected:
    StoreUnderSignals() : run_(*GetParam()) {}

    void SetUp() override {
        seed_ = static_cast<unsigned>(envOr("ST_KILL_SEED", static_cast<int>(std::random_device{}() & 0x7fffffff)));
        random_.seed(seed_);
        // Every key of the game, then the saver's own values over them.
        ASSERT_EQ(run_.run(2), 0) << readBytes(run_.file("output.txt"));
        base_ = valuesIn(run_.prefs());
        base_.update(GetParam()->start);
        fs::remove(run_.file("report.json"));
        run_.setInput(base_);
        const nlohmann::json start = nlohmann::json::parse(run_.prepare(base_, 0));
        reference_ = recordWholeRun(run_, start);
        ASSERT_FALSE(reference_.saves.empty()) << "the run saved nothing";
    }

    std::string trace() const { return "ST_KILL_SEED=" + std::to_string(seed_); }

    // Sleeps for a random part of a whole run.
    void sleepRandomly() {
        std::uniform_int_distribution<long long> part(0, std::chrono::duration_cast<std::chrono::microseconds>(reference_.length).count());
        std::this_thread::sleep_for(std::chrono::microseconds(part(random_)));
    }

    // Waits for a random one of the file changes a whole run makes, then a
    // moment more: most of them are in the middle of a save.
    void waitForRandomFileChange(FolderWatch& watch) {
        std::uniform_int_distribution<int> which(1, reference_.fileChanges);
        for (int n = which(random_); n > 0 && watch.next(5000);) --n;
        std::uniform_int_distribution<int> spin(0, 300);
        std::this_thread::sleep_for(std::chrono::microseconds(spin(random_)));
    }

    // The states a round from `start` may leave: before its first save, or
    // after any of them.
    std::vector<State> allowedStates(const State& start) const {
        std::vector<State> allowed{start};
        for (const nlohmann::json& save : reference_.saves) {
            nlohmann::json state = nlohmann::json::parse(start);
            state.update(save);
            allowed.push_back(state.dump());
        }
        return allowed;
    }

    // A recording the kill left: none yet, or one that loads and replays.
    void expectKilledRecordingReplays() {
        const std::string bytes = fs::exists(run_.recording()) ? readBytes(run_.recording()) : "";
        if (bytes.find('\n') == std::string::npos) return;  // killed before its header was written
        const int status = run_.replay(run_.file("replayed.json"));
        EXPECT_EQ(status, 0) << readBytes(run_.file("replay.txt"));
        fs::remove(run_.recording());
    }

    unsigned seed_ = 0;
    std::mt19937 random_;
    SaverRun run_;
    nlohmann::json base_;
    Reference reference_;
};

TEST_P(StoreUnderSignals, AfterSigkillAtAnyMomentTheStoreHoldsTheStateBeforeOrAfterASave) {
    SCOPED_TRACE(trace());
    const int rounds = envOr("ST_KILL_ROUNDS", 6);
    for (int round = 1; round <= rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const State start = run_.prepare(base_, round);
        {
            FolderWatch watch(run_.prefs().parent_path());
            GameProcess game(run_.args(run_.wholeRun()), run_.file("output.txt").string());
            if (round % 2)
                waitForRandomFileChange(watch);
            else
                sleepRandomly();
            game.signal(SIGKILL);
            const int status = game.wait();
            ASSERT_TRUE(status == -SIGKILL || status == 0) << status << "\n" << readBytes(run_.file("output.txt"));
        }
        std::string problems;
        const State left = loadState(run_.prefs(), problems);
        EXPECT_EQ(problems, "") << "the main file must load as it is";
        const std::vector<State> allowed = allowedStates(start);
        EXPECT_NE(std::find(allowed.begin(), allowed.end(), left), allowed.end())
            << "left: " << left << "\nstart: " << start;
        if (run_.records()) expectKilledRecordingReplays();
        if (testing::Test::HasFailure()) break;
    }
}

TEST_P(StoreUnderSignals, AfterSigtermOrSigintTheStoreHoldsEverythingWrittenBeforeIt) {
    SCOPED_TRACE(trace());
    const int rounds = std::max(2, envOr("ST_KILL_ROUNDS", 6) / 10);
    for (int round = 1; round <= rounds; ++round) {
        const int signal = round % 2 ? SIGTERM : SIGINT;
        SCOPED_TRACE(std::string(signal == SIGTERM ? "SIGTERM" : "SIGINT") + ", round " + std::to_string(round));
        run_.prepare(base_, round);
        fs::remove(run_.file("report.json"));
        {
            FolderWatch watch(run_.prefs().parent_path());
            GameProcess game(run_.args(run_.wholeRun()), run_.file("output.txt").string());
            ASSERT_TRUE(waitForFirstSave(watch, game, run_.prefs())) << "the run ended before it saved";
            sleepRandomly();
            game.signal(signal);
            ASSERT_EQ(game.wait(), 0) << readBytes(run_.file("output.txt"));
        }
        const nlohmann::json report = nlohmann::json::parse(readBytes(run_.file("report.json")));
        std::string problems;
        const State left = loadState(run_.prefs(), problems);
        EXPECT_EQ(problems, "");

        if (run_.records()) {
            // The signal ended the run as its frame count would have: the recording has its end.
            ASSERT_EQ(run_.replay(run_.file("replayed.json")), 0) << readBytes(run_.file("replay.txt"));
            EXPECT_EQ(nlohmann::json::parse(readBytes(run_.file("replayed.json"))), report);
        }

        // The same run ended by its frame count where the signal ended it saves the same.
        run_.prepare(base_, round);
        ASSERT_EQ(run_.run(report["frames"].get<int>()), 0);
        const State expected = loadState(run_.prefs(), problems);
        EXPECT_EQ(left, expected) << "stopped by " << report["exit_reason"] << " after " << report["frames"] << " frames";

        if (testing::Test::HasFailure()) break;
    }
}

INSTANTIATE_TEST_SUITE_P(Savers, StoreUnderSignals, testing::ValuesIn([] {
                             std::vector<const Saver*> savers;
                             for (const Saver& saver : kSavers) savers.push_back(&saver);
                             return savers;
                         }()),
                         [](const testing::TestParamInfo<const Saver*>& info) { return std::string(info.param->name); });

}  // namespace
