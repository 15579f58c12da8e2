// The store under a name that is not a plain file: it never replaces a
// FIFO, a device or a folder (the save fails and says why, once), and it
// writes through a link to the link's target, keeping the link.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/prefs_store.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// Points the real store at names, and at temporary names, that hold a FIFO, a device, a folder or
// a link, and checks what a load and a save leave there. A row builds its obstacle in a fresh
// temporary folder, then a store loads, changes a value and saves, and the test compares the log,
// the lines given to the fault callback and the kinds of file on disk. Kinds are compared without
// following links, which tells a kept link from a file that took its place. Values are read back
// through a new store, as a later start would see them.
struct Folder {
    Folder() {
        // mkdtemp writes the chosen letters over the X's in place, so the pattern has to be a
        // writable string of its own.
        std::string pattern = (fs::temp_directory_path() / "prefs-special-XXXXXX").string();
        // A throw here leaves the object unbuilt, so the destructor does not run and remove_all is
        // not called on an empty path.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
        path = pattern;
    }
    // remove_all deletes a link itself and not what it points to, so the row that links to
    // /dev/null leaves the device alone.
    ~Folder() { fs::remove_all(path); }
    fs::path path;
};

// A file that cannot be opened reads as an empty string, so a missing file and an empty one look
// the same here.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The load comes first because a save carries over what was loaded. The ASSERT leaves only this
// helper when it fails; the calling test goes on.
void saveVersion(const fs::path& file, int version) {
    engine::PrefsStore store(file.string());
    store.load();
    store.setInt("version", version);
    ASSERT_TRUE(store.save());
}

// Gives -1 when the store is empty or lacks the key. This is a full load, so a corrupt file met
// here is moved aside, not just read.
int versionIn(const fs::path& file) {
    engine::PrefsStore store(file.string());
    store.load();
    return store.getInt("version", -1);
}

// What each kind of name is, links not followed.
fs::file_type kindOf(const fs::path& name) { return fs::symlink_status(name).type(); }

}  // namespace

TEST(PrefsStoreSpecialFiles, WhatIsNotARegularFileIsNeverReplacedAndSavingThereSaysWhyOnce) {
    const struct {
        const char* what;
        std::function<fs::path(const fs::path& folder)> make;  // gives the store's name
        std::string shownAs;                                  // the name the refusal gives
        const char* is;
        fs::file_type kind;
    } rows[] = {
        {"a FIFO",
         [](const fs::path& f) {
             // Without the throw, a failed mkfifo would leave the name free, and the store would
             // simply create a regular file there.
             if (mkfifo((f / "prefs.json").c_str(), 0644) != 0) throw std::runtime_error("mkfifo");
             return f / "prefs.json";
         },
         "prefs.json", "a FIFO", fs::file_type::fifo},
        {"a device", [](const fs::path&) { return fs::path("/dev/null"); }, "/dev/null", "a device",
         fs::file_type::character},
        {"a folder",
         [](const fs::path& f) {
             fs::create_directory(f / "prefs.json");
             return f / "prefs.json";
         },
         "prefs.json", "a folder", fs::file_type::directory},
        {"a link to a device",
         [](const fs::path& f) {
             fs::create_symlink("/dev/null", f / "prefs.json");
             return f / "prefs.json";
         },
         "/dev/null", "a device", fs::file_type::symlink},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Folder folder;
        const fs::path name = row.make(folder.path);
        // A relative entry is placed in the row's folder, while /dev/null stays as it is. In the
        // link row the store's name and the shown name differ: the refusal starts with the link
        // and then names the device behind it.
        const std::string shown = row.shownAs.starts_with("/") ? row.shownAs : (folder.path / row.shownAs).string();
        // Declared before the store because the callback holds a reference to it, so it has to
        // outlive the store.
        std::vector<std::string> told;
        engine::LogCapture log;
        engine::PrefsStore store(name.string());
        // Registered before the load, since the first line expected below is the one the load
        // tells.
        store.onFault([&told](const std::string& line) { told.push_back(line); });
        store.load();
        store.setInt("coins", 400);
        EXPECT_FALSE(store.save());
        EXPECT_FALSE(store.save()) << "the second attempt fails the same way";
        EXPECT_TRUE(store.dirty());

        const std::string refusal =
            name.string() + ": not saved: " + shown + " is " + row.is + ", not a regular file, and the store never replaces one";
        // The log takes the refusal at both attempts, hence 2, while the callback is given the
        // same line once.
        EXPECT_EQ(log.count(engine::LogLevel::Error, refusal), 2u) << log.joined();
        ASSERT_FALSE(told.empty());
        EXPECT_THAT(told[0], HasSubstr(name.string())) << "first the load says what it found";
        EXPECT_EQ(std::count(told.begin(), told.end(), refusal), 1) << "one fault, told once";
        EXPECT_EQ(kindOf(name), row.kind);
        // The two names differ only in the link row, where a temporary file could appear beside
        // the link or beside its target.
        EXPECT_FALSE(fs::exists(shown + ".tmp"));
        EXPECT_FALSE(fs::exists(name.string() + ".tmp"));
    }
    // With rights to write in /dev, a rename over the target would have turned the device into a
    // regular file for the whole system.
    EXPECT_EQ(kindOf("/dev/null"), fs::file_type::character);
}

// A save's temporary file is the store's own name, but not its own file.
TEST(PrefsStoreSpecialFiles, SomethingElseWhereTheTemporaryFileGoesFailsTheSaveAtOnceAndStays) {
    const struct {
        const char* what;
        std::function<void(const fs::path& temp, const fs::path& elsewhere)> make;
        fs::file_type kind;
    } rows[] = {
        {"a FIFO, which would block the save until a reader came",
         [](const fs::path& temp, const fs::path&) {
             if (mkfifo(temp.c_str(), 0644) != 0) throw std::runtime_error("mkfifo");
         },
         fs::file_type::fifo},
        {"a link, which would write elsewhere", [](const fs::path& temp, const fs::path& elsewhere) {
             fs::create_symlink(elsewhere, temp);
         },
         fs::file_type::symlink},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Folder folder;
        const fs::path main = folder.path / "prefs.json", temp = folder.path / "prefs.json.tmp",
                       elsewhere = folder.path / "elsewhere.txt";
        // The unnamed stream closes at the end of the statement, so the bytes are in the file
        // before the store runs.
        std::ofstream(elsewhere) << "keep";
        row.make(temp, elsewhere);
        engine::LogCapture log;
        engine::PrefsStore store(main.string());
        store.load();
        store.setInt("coins", 400);
        // Opening a FIFO for writing normally waits for a reader, and none comes here, so a store
        // that waited would hang the test at this line.
        EXPECT_FALSE(store.save());
        EXPECT_THAT(log.joined(), HasSubstr(main.string() + ": not saved: cannot create " + temp.string()));
        // The obstacle must not be cleaned up as if it were a leftover of an earlier save.
        EXPECT_EQ(kindOf(temp), row.kind);
        EXPECT_FALSE(fs::exists(main));
        EXPECT_EQ(readBytes(elsewhere), "keep");
    }
}

TEST(PrefsStoreSpecialFiles, ASaveThroughALinkReplacesItsTargetBesideItAndKeepsTheLink) {
    const struct {
        const char* what;
        const char* linkText;  // relative to the link's folder
        bool targetExists;
    } rows[] = {
        {"a relative link to a store", "../elsewhere/real.json", true},
        {"an absolute link", "", true},
        {"a link to a store not made yet", "../elsewhere/real.json", false},
        {"a link to a link", "../elsewhere/hop.json", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Folder folder;
        // Two sibling folders make a relative link resolve differently from the link's folder than
        // from the working directory.
        fs::create_directories(folder.path / "game");
        fs::create_directories(folder.path / "elsewhere");
        const fs::path target = folder.path / "elsewhere" / "real.json", link = folder.path / "game" / "prefs.json";
        if (row.targetExists) saveVersion(target, 1);
        std::string linkText = *row.linkText ? row.linkText : target.string();
        // Makes a chain of two links, prefs.json to hop.json to real.json, so following one link
        // is not enough.
        if (linkText.ends_with("hop.json")) fs::create_symlink("real.json", folder.path / "elsewhere" / "hop.json");
        fs::create_symlink(linkText, link);

        engine::LogCapture log;
        EXPECT_EQ(versionIn(link), row.targetExists ? 1 : -1);
        saveVersion(link, 2);
        // The second save makes version 2 the previous store, which is what the backup has to hold
        // at the end.
        saveVersion(link, 3);
        EXPECT_EQ(log.errorCount(), 0u) << log.joined();

        EXPECT_EQ(kindOf(link), fs::file_type::symlink);
        // read_symlink gives the stored text unresolved, so a link made anew with an absolute path
        // would show here.
        EXPECT_EQ(fs::read_symlink(link).string(), linkText);
        EXPECT_EQ(kindOf(target), fs::file_type::regular);
        EXPECT_EQ(versionIn(target), 3);
        EXPECT_EQ(versionIn(link), 3);
        EXPECT_FALSE(fs::exists(target.string() + ".tmp"));
        EXPECT_FALSE(fs::exists(link.string() + ".tmp"));
        EXPECT_EQ(versionIn(link.string() + ".bak"), 2) << "the previous store, beside the name the game was given";
    }
}

TEST(PrefsStoreSpecialFiles, ACorruptTargetIsMovedAsideBesideItselfAndTheLinkStays) {
    Folder folder;
    fs::create_directories(folder.path / "elsewhere");
    const fs::path target = folder.path / "elsewhere" / "real.json", link = folder.path / "prefs.json";
    std::ofstream(target) << "coins=3";
    fs::create_symlink(target, link);

    engine::LogCapture log;
    // One call does both halves: its load moves the corrupt target aside, and its save then
    // creates the target again through the link.
    saveVersion(link, 5);
    EXPECT_THAT(log.joined(), HasSubstr("moved aside to " + target.string() + ".corrupt-"));
    EXPECT_EQ(kindOf(link), fs::file_type::symlink);
    EXPECT_EQ(versionIn(target), 5);
    int aside = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path / "elsewhere"))
        if (entry.path().filename().string().starts_with("real.json.corrupt-")) {
            ++aside;
            EXPECT_EQ(readBytes(entry.path()), "coins=3");
        }
    EXPECT_EQ(aside, 1);
}

TEST(PrefsStoreSpecialFiles, LoadingWithoutChangesLeavesEveryFileAsItIsAndSaysWhatIsWrong) {
    const struct {
        const char* what;
        const char* mainBytes;  // null: no main file
        const char* backupBytes;
        const char* problem;  // empty: loads
        // The corrupt row expects -1 although its backup holds 2: here the backup is used when the
        // main file is missing, not when it is bad.
        int version;
    } rows[] = {
        {"a good store", R"({"version": 1, "values": {"version": {"int": 4}}})", nullptr, "", 4},
        {"a corrupt store", "coins=3", R"({"version": 1, "values": {"version": {"int": 2}}})", "not valid JSON", -1},
        {"a store of another shape", R"({"coins": 3})", nullptr, "expected {\"version\": 1", -1},
        {"only the backup", nullptr, R"({"version": 1, "values": {"version": {"int": 2}}})", "", 2},
        {"nothing at all", nullptr, nullptr, "", -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Folder folder;
        const fs::path main = folder.path / "prefs.json", backup = folder.path / "prefs.json.bak";
        if (row.mainBytes) std::ofstream(main) << row.mainBytes;
        if (row.backupBytes) std::ofstream(backup) << row.backupBytes;

        engine::PrefsStore store(main.string());
        const std::string problem = store.loadWithoutChanges();
        if (*row.problem) {
            EXPECT_THAT(problem, HasSubstr(main.string() + ": " + row.problem));
        } else {
            EXPECT_EQ(problem, "");
        }
        EXPECT_EQ(store.getInt("version", -1), row.version);
        store.setInt("version", 9);
        EXPECT_FALSE(store.save()) << "what was read without changes is never saved over the file";

        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder.path))
            names.push_back(entry.path().filename().string());
        // Directory order is unspecified, so the names are sorted. The expected list is built in
        // sorted order already, as "prefs.json" comes before "prefs.json.bak". Comparing whole
        // lists also catches a stray temporary or moved file.
        std::sort(names.begin(), names.end());
        std::vector<std::string> expected;
        if (row.mainBytes) expected.push_back("prefs.json");
        if (row.backupBytes) expected.push_back("prefs.json.bak");
        EXPECT_EQ(names, expected);
        if (row.mainBytes) {
            EXPECT_EQ(readBytes(main), row.mainBytes);
        }
        if (row.backupBytes) {
            EXPECT_EQ(readBytes(backup), row.backupBytes);
        }
    }
}
