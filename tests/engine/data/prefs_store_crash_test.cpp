// The store's save under power cuts: the crash simulator records each file
// operation of a load and a save, and every state a power cut after any of
// them may leave is loaded by the real store. A sequence known to be unsafe
// is caught; the store's own passes at every crash point, from every kind of
// folder a start may find.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "engine/core/log.h"
#include "engine/data/prefs_store.h"
#include "support/crash_simulator.h"
#include "support/store_crash_check.h"
#include "support/test_world.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing_support::CrashSimulator;
using testing_support::StoreCrashCheck;
using testing_support::TempDir;
using Kind = testing_support::FileOperation::Kind;

const std::string kCorrupt = R"({"version": 1, "values": {"coins": {"int": 4)";

// Long enough to fill several blocks, so that a torn last block cuts into it.
void fill(engine::PrefsStore& store, int version) {
    store.setInt("a.version", version);
    for (int n = 0; n < 12; ++n) store.setString("hero." + std::to_string(n), std::string(90, static_cast<char>('a' + n)));
}

void saveVersions(const fs::path& file, std::initializer_list<int> versions) {
    for (int version : versions) {
        engine::PrefsStore store(file.string());
        store.load();
        fill(store, version);
        ASSERT_TRUE(store.save());
    }
}

void writeBytes(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// A folder as a start may find it: what lies there and which bytes in it are unusable.
struct Start {
    const char* name;
    std::string storeFile;
    std::function<void(const fs::path& main)> prepare;
    std::vector<std::string> unusable;
};

const std::vector<Start>& starts() {
    static const std::vector<Start> rows{
        {"a save over two earlier ones", "store/prefs.json", [](const fs::path& main) { saveVersions(main, {1, 2}); }, {}},
        {"the first save", "store/prefs.json", [](const fs::path& main) { fs::create_directories(main.parent_path()); }, {}},
        {"the first save, in folders still to make", "new/store/prefs.json", [](const fs::path&) {}, {}},
        {"a corrupt main file and a backup",
         "store/prefs.json",
         [](const fs::path& main) {
             saveVersions(main, {1, 2});
             writeBytes(main, kCorrupt);
         },
         {kCorrupt}},
        {"a lost main file and a backup",
         "store/prefs.json",
         [](const fs::path& main) {
             saveVersions(main, {1, 2});
             fs::remove(main);
         },
         {}},
        {"a corrupt main file and a corrupt backup",
         "store/prefs.json",
         [](const fs::path& main) {
             fs::create_directories(main.parent_path());
             writeBytes(main, kCorrupt);
             writeBytes(main.string() + ".bak", kCorrupt + "]");
         },
         {kCorrupt, kCorrupt + "]"}},
    };
    return rows;
}

// A start that loads the store, changes it and saves, every operation recorded.
std::string firstBadStateOfASave(const Start& start, const std::set<Kind>& leftOut) {
    TempDir root;
    const fs::path main = root.path() / start.storeFile;
    start.prepare(main);
    CrashSimulator sim(root.path());
    sim.pretendDone(leftOut);
    StoreCrashCheck check{start.storeFile, {}, start.unusable};
    engine::LogCapture quiet;
    engine::PrefsStore store(main.string(), sim.ops());
    store.load();
    check.shown.push_back(sim.mark());
    fill(store, 3);
    if (!store.save()) return "the save failed";
    check.shown.push_back(sim.mark());
    return testing_support::firstBadCrashState(sim, check);
}

// A save killed after `killAt` operations (a SIGKILL keeps what the kernel
// has), then the next start, which shows what it loaded and saves again.
std::string firstBadStateAfterAKill(size_t killAt, const std::set<Kind>& leftOut, bool& killedBeforeTheEnd) {
    TempDir root;
    const fs::path main = root.path() / "store/prefs.json";
    saveVersions(main, {1, 2});
    CrashSimulator sim(root.path());
    sim.pretendDone(leftOut);
    StoreCrashCheck check{"store/prefs.json", {}, {}};
    engine::LogCapture quiet;
    {
        engine::PrefsStore killed(main.string(), sim.ops());
        killed.load();
        fill(killed, 3);
        sim.killAfter(killAt);
        killedBeforeTheEnd = !killed.save();
        if (!killedBeforeTheEnd) check.shown.push_back(sim.mark());
    }
    sim.revive();
    engine::PrefsStore next(main.string(), sim.ops());
    next.load();
    check.shown.push_back(sim.mark());
    fill(next, 4);
    if (!next.save()) return "the save after the kill failed";
    check.shown.push_back(sim.mark());
    return testing_support::firstBadCrashState(sim, check);
}

std::string firstBadState(const std::set<Kind>& leftOut) {
    for (const Start& start : starts())
        if (std::string bad = firstBadStateOfASave(start, leftOut); !bad.empty()) return std::string(start.name) + ": " + bad;
    bool killedBeforeTheEnd = true;
    for (size_t killAt = 0; killedBeforeTheEnd; ++killAt)
        if (std::string bad = firstBadStateAfterAKill(killAt, leftOut, killedBeforeTheEnd); !bad.empty())
            return "a save killed after " + std::to_string(killAt) + " operations: " + bad;
    return {};
}

TEST(StoreCrashSimulator, CatchesAnUnsafeSaveAndPassesTheStoresOwnAtEveryCrashPoint) {
    const struct {
        const char* sequence;
        std::set<Kind> leftOut;
        const char* caught;  // null: no bad state
    } rows[] = {
        {"the store's own", {}, nullptr},
        {"rename without syncing the file first", {Kind::SyncFile}, "a state the store never held"},
        {"no folder sync", {Kind::SyncFolder}, "older than the state shown"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.sequence);
        const std::string bad = firstBadState(row.leftOut);
        if (row.caught)
            EXPECT_THAT(bad, HasSubstr(row.caught));
        else
            EXPECT_EQ(bad, "");
    }
}

}  // namespace
