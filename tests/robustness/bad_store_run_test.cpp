// The real game started on a store file it cannot use: it says so in one
// line of its debug log, keeps the file aside where it can, and plays on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "engine/core/log.h"
#include "engine/data/prefs_store.h"
#include "play/game_process.h"
#include "support/test_world.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// Starts the real game as a separate process on a store path that holds something unusable, then
// judges it from outside by its exit code, its log or printed output, and what is left on disk.
// Each test is a table of such stores, and each row gets its own temporary folder. Two helpers
// search the log and count files by prefix, and two more count phrases in the output and read
// files whole. The cases cover a run with a log, a run without one, and a dump of the store, which
// must fail where a run plays on.
std::vector<std::string> linesMentioning(const fs::path& log, const std::string& text) {
    std::ifstream in(log);
    std::vector<std::string> found;
    for (std::string line; std::getline(in, line);)
        if (line.find(text) != std::string::npos) found.push_back(line);
    return found;
}

// Looks at the folder's direct entries, subfolders included by name. The prefix "prefs.json" also
// matches "prefs.json.bak" and any copy moved aside.
size_t filesStartingWith(const fs::path& folder, const std::string& prefix) {
    size_t n = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        n += entry.path().filename().string().starts_with(prefix);
    return n;
}

TEST(BadStoreRun, TheGameSaysWhatIsWrongWithItsStoreAndPlaysOn) {
    const struct {
        const char* name;
        std::function<void(const fs::path&)> spoil;
        const char* problem;
        // True where the bad file can be moved aside and a new store written in its place; false
        // for the folder, which stays where it is.
        bool saves;
    } rows[] = {
        {"not JSON", [](const fs::path& f) { std::ofstream(f) << "coins=3"; }, "not valid JSON", true},
        {"100 MB", [](const fs::path& f) { std::ofstream(f).close(); fs::resize_file(f, 100u << 20); }, "larger than", true},
        {"deep nesting", [](const fs::path& f) { std::ofstream(f) << std::string(100000, '['); }, "nested deeper", true},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, "is a folder", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        testing_support::TempDir dir;
        const fs::path prefs = dir.path() / "prefs.json", log = dir.path() / "log.txt";
        row.spoil(prefs);
        play::GameProcess game({"--headless", "--scene", "Level1", "--frames", "90", "--seed", "3", "--prefs",
                                      prefs.string(), "--log", log.string()},
                                     (dir.path() / "output.txt").string());
        // The run has to be over before its log and store are read.
        ASSERT_EQ(game.wait(), 0);

        // The path is unique to the row's folder, so it picks out the lines about this store. The
        // first must be the load's finding.
        const std::vector<std::string> lines = linesMentioning(log, prefs.string());
        ASSERT_FALSE(lines.empty());
        EXPECT_THAT(lines[0], HasSubstr(row.problem));
        if (row.saves) {
            EXPECT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
            EXPECT_EQ(filesStartingWith(dir.path(), "prefs.json.corrupt-"), 1u);
            // Must exist before the load below, or errors from reading the new store would go
            // unseen.
            engine::LogCapture reload;
            engine::PrefsStore store(prefs.string());
            store.load();
            EXPECT_EQ(reload.errorCount(), 0u) << reload.joined();
            // None of the spoiled files held this key, so the 1 can come only from what the run
            // saved.
            EXPECT_EQ(store.getInt("lastLevelCosen"), 1) << "the game's own values are saved";
        } else {
            // Each later line is a save that did not happen, and says so.
            for (size_t i = 1; i < lines.size(); ++i) EXPECT_THAT(lines[i], HasSubstr("not saved"));
            // The finding plus at least one refused save; without this the loop above would pass
            // on a log that never mentions saving.
            EXPECT_GE(lines.size(), 2u);
            EXPECT_TRUE(fs::is_directory(prefs));
        }
    }
}

}  // namespace

namespace {

// Counts matches that do not overlap: "aa" is found twice in "aaaa", at 0 and 2. The part must not
// be empty, since the search would then never move on.
size_t occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// Binary mode keeps the bytes as they are, which the byte for byte checks need. A file that cannot
// be opened reads as an empty string.
std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

// Without --log a run that cannot keep progress used to print nothing and
// replace the FIFO or the device with a file of its own.
TEST(BadStoreRun, WithoutALogTheRunSaysOnceOnStderrThatItCannotSaveAndLeavesTheNodeAlone) {
    const struct {
        const char* what;
        // Returns the store's path, because the device lies outside the temporary folder.
        std::function<fs::path(const fs::path&)> make;
        const char* is;
        fs::file_type kind;
    } rows[] = {
        {"a FIFO",
         [](const fs::path& d) {
             if (mkfifo((d / "prefs.json").c_str(), 0644) != 0) throw std::runtime_error("mkfifo");
             return d / "prefs.json";
         },
         "a FIFO", fs::file_type::fifo},
        {"a device", [](const fs::path&) { return fs::path("/dev/null"); }, "a device", fs::file_type::character},
        {"a folder",
         [](const fs::path& d) {
             fs::create_directory(d / "prefs.json");
             return d / "prefs.json";
         },
         "a folder", fs::file_type::directory},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        testing_support::TempDir dir;
        const fs::path prefs = row.make(dir.path()), output = dir.path() / "output.txt";
        // Long enough for the saver's retries and the save at exit.
        play::GameProcess game({"--headless", "--scene", "HomeMenu", "--frames", "200", "--prefs", prefs.string()},
                               output.string());
        ASSERT_EQ(game.wait(), 0) << "the game plays on";
        const std::string printed = readAll(output);
        // The full line with its newline, the path in it twice. For the device it reads
        // "sugar-tactics: /dev/null: not saved: /dev/null is a device, not a regular file, ...".
        const std::string refusal = "sugar-tactics: " + prefs.string() + ": not saved: " + prefs.string() + " is " +
                                    row.is + ", not a regular file, and the store never replaces one\n";
        EXPECT_EQ(occurrences(printed, refusal), 1u) << printed;
        // The refusal counts once here, as its second mention of the path is followed by " is" and
        // not a colon. The other match is the load's finding.
        EXPECT_EQ(occurrences(printed, "sugar-tactics: " + prefs.string() + ": "), 2u)
            << "the load's finding and the refusal, each once: " << printed;
        // Asks for the type without opening the node, since opening a FIFO to read could block,
        // and without following a link put in its place.
        EXPECT_EQ(fs::symlink_status(prefs).type(), row.kind);
    }
}

// A dump used to print {} for a corrupt store, exit 0 and move the file aside.
TEST(BadStoreRun, ADumpOfAStoreItCannotUseFailsWithTheReasonAndChangesNothing) {
    const struct {
        const char* what;
        const char* bytes;  // null: a folder
        const char* reason;
    } rows[] = {
        {"not JSON", "coins=3", "not valid JSON"},
        {"another shape", R"({"coins": {"int": 3}})", R"(expected {"version": 1, "values": {...}})"},
        {"a folder", nullptr, "is a folder, not a file"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        testing_support::TempDir dir;
        const fs::path prefs = dir.path() / "prefs.json", output = dir.path() / "output.txt";
        if (row.bytes)
            std::ofstream(prefs) << row.bytes;
        else
            fs::create_directory(prefs);
        // A usable backup lies beside the bad store, and the dump must still fail and leave it as
        // it is.
        std::ofstream(dir.path() / "prefs.json.bak") << R"({"version": 1, "values": {"coins": {"int": 9}}})";
        play::GameProcess game({"--dump-prefs", "--prefs", prefs.string()}, output.string());
        EXPECT_EQ(game.wait(), 2);
        const std::string printed = readAll(output);
        EXPECT_THAT(printed, HasSubstr("sugar-tactics: cannot dump the store: " + prefs.string() + ": " + row.reason));
        // The reason for the wrong shape contains "{...}", which does not match the empty object
        // looked for here.
        EXPECT_THAT(printed, testing::Not(HasSubstr("{}")));
        if (row.bytes) {
            EXPECT_EQ(readAll(prefs), row.bytes) << "byte for byte";
        }
        // The store and its backup; a copy moved aside as "prefs.json.corrupt-" would make three.
        EXPECT_EQ(filesStartingWith(dir.path(), "prefs.json"), 2u) << "nothing moved aside, nothing written";
        EXPECT_EQ(readAll(dir.path() / "prefs.json.bak"), R"({"version": 1, "values": {"coins": {"int": 9}}})");
    }
}
