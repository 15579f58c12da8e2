// Which watched files changed, heard from the kernel or from their times,
// on real files of a folder of the test's own.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/data/file_watch.h"
#include "support/test_world.h"

namespace fs = std::filesystem;
using engine::FileWatch;
using engine::FileWatchMethod;

namespace {

// Each save leaves a time of its own: the file system's clock is coarser
// than a test that saves twice in a row.
void stamp(const fs::path& file, int tick) {
    // Callers pass a higher tick for each save, so the times lie about a second apart however fast
    // the saves follow each other.
    fs::last_write_time(file, fs::file_time_type::clock::now() + std::chrono::seconds(tick));
}

}  // namespace

TEST(FileWatch, EachKindOfSaveOfAWatchedFileIsToldOnceAndOtherFilesNever) {
    struct Save {
        const char* what;
        std::function<void(const fs::path& file, int tick)> save;
    } saves[] = {
        {"written in place",
         [](const fs::path& file, int tick) {
             // The stream is a temporary that closes at the end of this statement, so the text is
             // written out before the time is set.
             std::ofstream(file) << "saved " << tick;
             stamp(file, tick);
         }},
        {"a new file renamed over it",
         [](const fs::path& file, int tick) {
             const fs::path fresh = file.string() + ".new";
             std::ofstream(fresh) << "saved " << tick;
             stamp(fresh, tick);
             // The renamed file keeps the time stamped on it, so the watched path shows a new time
             // as well as a new file.
             fs::rename(fresh, file);
         }},
        {"removed", [](const fs::path& file, int) { fs::remove(file); }},
    };
    for (FileWatchMethod method : {FileWatchMethod::Kernel, FileWatchMethod::Times})
        for (const Save& save : saves) {
            SCOPED_TRACE(std::string(method == FileWatchMethod::Kernel ? "kernel, " : "times, ") + save.what);
            // A new folder for each round, since the last kind of save leaves the watched file
            // removed.
            testing_support::TempDir dir;
            const std::string watched = dir.write("scenes/A.json", "{}").string();
            const std::string other = dir.write("scenes/B.json", "{}").string();
            const std::string elsewhere = dir.write("templates/A.json", "{}").string();
            FileWatch watch(method);
            // The second file has the same name in another folder, so a watch that compared bare
            // file names would mix the two up.
            watch.watch({watched, elsewhere});
            EXPECT_TRUE(watch.changed().empty()) << "nothing saved yet";

            std::ofstream(other) << "not watched";
            stamp(other, 1);
            EXPECT_TRUE(watch.changed().empty()) << "a file beside the watched one";

            save.save(watched, 2);
            // The path comes back just as it was given to watch().
            EXPECT_EQ(watch.changed(), std::vector<std::string>{watched});
            EXPECT_TRUE(watch.changed().empty()) << "told once";

            // The new list replaces the old one. The first file is saved again below to show that
            // it is no longer told.
            watch.watch({elsewhere});
            // After the removal case there is no file left to save, so only the other one is
            // written.
            if (fs::exists(watched)) save.save(watched, 3);
            std::ofstream(elsewhere) << "saved";
            stamp(elsewhere, 4);
            EXPECT_EQ(watch.changed(), std::vector<std::string>{elsewhere}) << "only the files watched now";
        }
}
