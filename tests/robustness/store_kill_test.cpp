// The real game playing Level1 on a store in a temporary folder, stopped at
// random moments: by SIGKILL, after which the store must hold the complete
// state from before or after a save, and by SIGTERM or SIGINT, after which it
// must hold everything the game wrote before the signal.
//
// ctest runs a few rounds; ST_KILL_ROUNDS=200 runs the long version (see the
// README), ST_KILL_SEED=N repeats the moments of an earlier run.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sys/inotify.h>
#include <thread>

#include "engine/core/log.h"
#include "engine/data/prefs_store.h"
#include "robustness/folder_watch.h"
#include "play/game_process.h"
#include "support/test_world.h"

namespace {

namespace fs = std::filesystem;
using robustness::FolderWatch;
using play::GameProcess;
using Clock = std::chrono::steady_clock;

constexpr int kBattleFrames = 7000;  // past the countdown's end at 60 frames a second
const char* const kRoundKey = "robustness.round";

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

class Battle {
public:
    Battle() : prefs_(dir_.path() / "prefs.json") {}

    const fs::path& prefs() const { return prefs_; }
    fs::path file(const std::string& name) const { return dir_.path() / name; }

    std::vector<std::string> args(int frames) const {
        return {"--headless", "--scene",  "Level1", "--seed",   "11",
                "--input",    ST_TEST_DATA "/robustness/player.jsonl",
                "--frames",   std::to_string(frames), "--prefs",  prefs_.string(),
                "--report",   file("report.json").string()};
    }

    // Puts the store in the state a round starts from: the values of `base`,
    // and the round's number, which the game never touches, so that a store
    // of an earlier round shows.
    State prepare(const nlohmann::json& base, int round) const {
        engine::PrefsStore store(prefs_.string());
        store.load();
        store.deleteAll();
        for (const auto& [key, value] : base.items()) {
            if (value.is_number_integer()) store.setInt(key, value.get<int>());
            else if (value.is_number()) store.setFloat(key, value.get<float>());
            else store.setString(key, value.get<std::string>());
        }
        store.setInt(kRoundKey, round);
        EXPECT_TRUE(store.save());
        return stateOf(store);
    }

    int run(int frames) {
        GameProcess game(args(frames), file("output.txt").string());
        return game.wait();
    }

private:
    testing_support::TempDir dir_;
    fs::path prefs_;
};

// What a whole run from `start` saves, watched as it happens: the changes of
// each save, the number of file changes in the folder and the run's length.
struct Reference {
    std::vector<nlohmann::json> saves;
    int fileChanges = 0;
    Clock::duration length{};
};

Reference watchWholeRun(Battle& battle, const nlohmann::json& start) {
    Reference reference;
    FolderWatch watch(battle.prefs().parent_path());
    const Clock::time_point begin = Clock::now();
    GameProcess game(battle.args(kBattleFrames), battle.file("output.txt").string());
    for (;;) {
        std::optional<FolderWatch::Change> change = watch.next(20);
        if (!change) {
            if (game.ended()) break;
            continue;
        }
        ++reference.fileChanges;
        if (change->name == "prefs.json" && (change->mask & (IN_MOVED_TO | IN_CLOSE_WRITE))) {
            engine::PrefsStore store(battle.prefs().string());
            store.load();
            reference.saves.push_back(changes(start, store.toJson()));
        }
    }
    EXPECT_EQ(game.wait(), 0) << readBytes(battle.file("output.txt"));
    reference.length = Clock::now() - begin;
    return reference;
}

class StoreUnderSignals : public testing::Test {
protected:
    void SetUp() override {
        seed_ = static_cast<unsigned>(envOr("ST_KILL_SEED", static_cast<int>(std::random_device{}() & 0x7fffffff)));
        random_.seed(seed_);
        // Every key of the game, then the values the battle's first frame changes set back.
        ASSERT_EQ(battle_.run(2), 0) << readBytes(battle_.file("output.txt"));
        engine::PrefsStore store(battle_.prefs().string());
        store.load();
        base_ = store.toJson();
        base_["isToLevel"] = 0;
        base_["lastLevelCosen"] = 3;
        fs::remove(battle_.file("report.json"));
        const nlohmann::json start = nlohmann::json::parse(battle_.prepare(base_, 0));
        reference_ = watchWholeRun(battle_, start);
        ASSERT_FALSE(reference_.saves.empty()) << "the battle saved nothing";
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

    unsigned seed_ = 0;
    std::mt19937 random_;
    Battle battle_;
    nlohmann::json base_;
    Reference reference_;
};

TEST_F(StoreUnderSignals, AfterSigkillAtAnyMomentTheStoreHoldsTheStateBeforeOrAfterASave) {
    SCOPED_TRACE(trace());
    const int rounds = envOr("ST_KILL_ROUNDS", 6);
    for (int round = 1; round <= rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const State start = battle_.prepare(base_, round);
        {
            FolderWatch watch(battle_.prefs().parent_path());
            GameProcess game(battle_.args(kBattleFrames), battle_.file("output.txt").string());
            if (round % 2)
                waitForRandomFileChange(watch);
            else
                sleepRandomly();
            game.signal(SIGKILL);
            const int status = game.wait();
            ASSERT_TRUE(status == -SIGKILL || status == 0) << status << "\n" << readBytes(battle_.file("output.txt"));
        }
        std::string problems;
        const State left = loadState(battle_.prefs(), problems);
        EXPECT_EQ(problems, "") << "the main file must load as it is";
        const std::vector<State> allowed = allowedStates(start);
        EXPECT_NE(std::find(allowed.begin(), allowed.end(), left), allowed.end())
            << "left: " << left << "\nstart: " << start;
        if (testing::Test::HasFailure()) break;
    }
}

TEST_F(StoreUnderSignals, AfterSigtermOrSigintTheStoreHoldsEverythingWrittenBeforeIt) {
    SCOPED_TRACE(trace());
    const int rounds = std::max(2, envOr("ST_KILL_ROUNDS", 6) / 10);
    for (int round = 1; round <= rounds; ++round) {
        const int signal = round % 2 ? SIGTERM : SIGINT;
        SCOPED_TRACE(std::string(signal == SIGTERM ? "SIGTERM" : "SIGINT") + ", round " + std::to_string(round));
        battle_.prepare(base_, round);
        fs::remove(battle_.file("report.json"));
        {
            FolderWatch watch(battle_.prefs().parent_path());
            GameProcess game(battle_.args(kBattleFrames), battle_.file("output.txt").string());
            // The first save ends the first frame: the game is in its loop and handles signals.
            while (std::optional<FolderWatch::Change> change = watch.next(5000))
                if (change->name == "prefs.json" && (change->mask & (IN_MOVED_TO | IN_CLOSE_WRITE))) break;
            sleepRandomly();
            game.signal(signal);
            ASSERT_EQ(game.wait(), 0) << readBytes(battle_.file("output.txt"));
        }
        const nlohmann::json report = nlohmann::json::parse(readBytes(battle_.file("report.json")));
        std::string problems;
        const State left = loadState(battle_.prefs(), problems);
        EXPECT_EQ(problems, "");

        // The same run ended by its frame count where the signal ended it saves the same.
        battle_.prepare(base_, round);
        ASSERT_EQ(battle_.run(report["frames"].get<int>()), 0);
        const State expected = loadState(battle_.prefs(), problems);
        EXPECT_EQ(left, expected) << "stopped by " << report["exit_reason"] << " after " << report["frames"] << " frames";
        if (testing::Test::HasFailure()) break;
    }
}

}  // namespace
