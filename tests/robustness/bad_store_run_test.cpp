// The real game started on a store file it cannot use: it says so in one
// line of its debug log, keeps the file aside where it can, and plays on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

// A log that cannot be opened gives an empty result, not an error, so the caller has to check for
// that.
std::vector<std::string> linesMentioning(const fs::path& log, const std::string& text) {
    std::ifstream in(log);
    std::vector<std::string> found;
    for (std::string line; std::getline(in, line);)
        if (line.find(text) != std::string::npos) found.push_back(line);
    return found;
}

// Each comparison adds 0 or 1; folders directly inside count too, but nothing deeper is searched.
size_t filesStartingWith(const fs::path& folder, const std::string& prefix) {
    size_t n = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        n += entry.path().filename().string().starts_with(prefix);
    return n;
}

TEST(BadStoreRun, TheGameSaysWhatIsWrongWithItsStoreAndPlaysOn) {
    const struct {
        const char* name;
        // Makes the bad store before the game starts. The size row's `100u << 20` is 104,857,600
        // bytes, reached by resizing an empty file instead of writing them.
        std::function<void(const fs::path&)> spoil;
        const char* problem;
        // False where no new store can take the bad one's place; it picks the checks made after
        // the run.
        bool saves;
    } rows[] = {
        {"not JSON", [](const fs::path& f) { std::ofstream(f) << "coins=3"; }, "not valid JSON", true},
        {"100 MB", [](const fs::path& f) { std::ofstream(f).close(); fs::resize_file(f, 100u << 20); }, "larger than", true},
        {"deep nesting", [](const fs::path& f) { std::ofstream(f) << std::string(100000, '['); }, "nested deeper", true},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, "is a folder", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new folder for each row, so that the files counted below come from this run alone.
        testing_support::TempDir dir;
        const fs::path prefs = dir.path() / "prefs.json", log = dir.path() / "log.txt";
        row.spoil(prefs);
        play::GameProcess game({"--headless", "--scene", "Level1", "--frames", "90", "--seed", "3", "--prefs",
                                      prefs.string(), "--log", log.string()},
                                     (dir.path() / "output.txt").string());
        ASSERT_EQ(game.wait(), 0);

        // The store's full path picks out its lines; a line naming a copy kept aside as
        // "prefs.json.corrupt-" would match too, as that path begins the same.
        const std::vector<std::string> lines = linesMentioning(log, prefs.string());
        ASSERT_FALSE(lines.empty());
        EXPECT_THAT(lines[0], HasSubstr(row.problem));
        if (row.saves) {
            EXPECT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
            EXPECT_EQ(filesStartingWith(dir.path(), "prefs.json.corrupt-"), 1u);
            // Created before the load, so that an error in reading the new store is counted.
            engine::LogCapture reload;
            engine::PrefsStore store(prefs.string());
            store.load();
            EXPECT_EQ(reload.errorCount(), 0u) << reload.joined();
            EXPECT_EQ(store.getInt("lastLevelCosen"), 1) << "the game's own values are saved";
        } else {
            // Each later line is a save that did not happen, and says so.
            for (size_t i = 1; i < lines.size(); ++i) EXPECT_THAT(lines[i], HasSubstr("not saved"));
            // The loop above passes when there is no later line; this demands the problem and at
            // least one refused save.
            EXPECT_GE(lines.size(), 2u);
            EXPECT_TRUE(fs::is_directory(prefs));
        }
    }
}

}  // namespace
