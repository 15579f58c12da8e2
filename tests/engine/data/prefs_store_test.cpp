// The preference store on real files: values keep their type and bits, bad
// files are moved aside and reported, and no failing or crashing step of a
// save loses the store.
#include "engine/data/prefs_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stdlib.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>

#include "engine/core/log.h"

namespace {

namespace fs = std::filesystem;
using engine::FileOps;
using engine::FileRead;
using engine::LogCapture;
using engine::LogLevel;
using Store = engine::PrefsStore;
using testing::AllOf;
using testing::AnyOf;
using testing::HasSubstr;

// Runs the store on real files in a temporary folder, with a layer of file operations that can be
// told to fail, or to lose unsynced data, at a chosen call. A test builds a known history with
// saveVersion, spoils a file or sets a fault, and reads the outcome back through a new store that
// uses the real operations. The faulty operations are shared with the store under test, so a test
// can change the fault between a load and a save, and they must outlive that store. Where a
// LogCapture is created decides which steps its error count covers.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the file's contents. The unnamed stream closes at the end of the statement, so the next
// line already finds the bytes on disk.
void writeBytes(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// Real file operations that fail where `failWhen` says. With `crashOnFailure`
// the first failure is a power loss: that call and every later one fail, and
// what was written but not synced is lost, also in a file renamed since.
class FaultyFileOps : public FileOps {
public:
    using Predicate = std::function<bool(std::string_view op, const std::string& path)>;
    // Given the operation's short name, such as "open" or "syncdir", and a path. For write, sync
    // and close that is the path the descriptor was opened with, and for rename it is the
    // destination. Left empty, nothing fails.
    Predicate failWhen;
    std::error_code error = std::make_error_code(std::errc::io_error);
    bool crashOnFailure = false;
    // Counts the calls that pass through fault, failed ones included. Tests set it to 0 after a
    // load to count a save alone.
    int calls = 0;

    FileRead readFile(const std::string& path, std::size_t maxBytes) override {
        if (std::error_code e = fault("read", path)) return {e, {}};
        return real().readFile(path, maxBytes);
    }
    std::error_code createDirectories(const std::string& dir) override {
        return run("mkdir", dir, [&] { return real().createDirectories(dir); });
    }
    // The later calls carry only a descriptor, so the path is remembered here for the predicate
    // and for the crash.
    std::error_code openForWrite(const std::string& path, int& fd) override {
        return run("open", path, [&] {
            std::error_code e = real().openForWrite(path, fd);
            if (!e) openFiles_[fd] = path;
            return e;
        });
    }
    std::error_code write(int fd, std::string_view bytes) override {
        return run("write", openFiles_[fd], [&] {
            // Marked before the real write, so that a write which stops halfway counts as unsynced
            // too. A write refused by the fault never gets here.
            unsynced_.insert(openFiles_[fd]);
            return real().write(fd, bytes);
        });
    }
    std::error_code sync(int fd) override {
        return run("sync", openFiles_[fd], [&] {
            std::error_code e = real().sync(fd);
            // Only a sync that succeeded makes the bytes last; after a failed one a crash still
            // takes them.
            if (!e) unsynced_.erase(openFiles_[fd]);
            return e;
        });
    }
    std::error_code close(int fd) override {
        // The descriptor goes whatever close reports, as on Linux.
        const std::error_code e = fault("close", openFiles_[fd]);
        const std::error_code closed = real().close(fd);
        // The system may hand out the same number at the next open, so the old path must not stay
        // attached to it.
        openFiles_.erase(fd);
        return e ? e : closed;
    }
    std::error_code rename(const std::string& from, const std::string& to) override {
        return run("rename", to, [&] {
            std::error_code e = real().rename(from, to);
            // The mark follows the file. If prefs.json.tmp is renamed to prefs.json without a
            // sync, a later crash empties prefs.json, which is how a missing sync shows up.
            if (!e && unsynced_.erase(from)) unsynced_.insert(to);
            return e;
        });
    }
    std::error_code syncDirectory(const std::string& dir) override {
        return run("syncdir", dir, [&] { return real().syncDirectory(dir); });
    }
    std::error_code remove(const std::string& path) override {
        return run("remove", path, [&] { return real().remove(path); });
    }
    // This and lookUp are neither counted nor made to fail, even after a crash, so the step count
    // of a save covers just the calls that can report an injected error.
    bool exists(const std::string& path) override { return real().exists(path); }
    engine::PathEntry lookUp(const std::string& path) override { return real().lookUp(path); }

private:
    static FileOps& real() { return engine::realFileOps(); }

    // The fault is decided before the action, so a step that fails by injection changes nothing on
    // the disk.
    template <class Action>
    std::error_code run(std::string_view op, const std::string& path, Action action) {
        if (std::error_code e = fault(op, path)) return e;
        return action();
    }

    // The single place where a call is counted and its fate decided. An empty result lets the real
    // operation go ahead.
    std::error_code fault(std::string_view op, const std::string& path) {
        ++calls;
        // After a crash the predicate is no longer asked and the call fails outright. The check
        // for an empty failWhen comes before the call because calling an empty std::function
        // throws.
        if (!crashed_ && !(failWhen && failWhen(op, path))) return {};
        if (crashOnFailure && !crashed_) {
            crashed_ = true;
            std::error_code ignored;
            // Unsynced contents are lost completely, the harshest outcome for a file. Errors are
            // ignored because a listed file may have been removed since.
            for (const std::string& file : unsynced_) fs::resize_file(file, 0, ignored);
        }
        return error;
    }

    bool crashed_ = false;
    std::map<int, std::string> openFiles_;
    std::set<std::string> unsynced_;
};

// True once, at call n: nthCall(3) answers false, false, true and then false again. The counter
// lives inside the predicate, so counting starts when it is set, and without a crash the calls
// after the failed one work normally.
FaultyFileOps::Predicate nthCall(int n) {
    return [n, count = 0](std::string_view, const std::string&) mutable { return ++count == n; };
}

// With no path it matches the operation on all files; with one, only that file. The path is copied
// but the operation name is just a view, so pass a literal or something that outlives the
// predicate.
FaultyFileOps::Predicate every(std::string_view op, std::string path = "") {
    return [op, path](std::string_view o, const std::string& p) { return o == op && (path.empty() || p == path); };
}

// The fixture has the same name as the class under test, so inside these tests the store is
// reached through the alias Store. The framework builds a new fixture for each test, which gives
// each its own folder.
class PrefsStore : public testing::Test {
protected:
    PrefsStore() {
        std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
        folder_ = pattern;
    }
    ~PrefsStore() override { fs::remove_all(folder_); }

    // Lets the rows of one test start clean while the folder keeps its path, so mainFile() stays
    // the same between rows.
    void emptyFolder() const {
        fs::remove_all(folder_);
        fs::create_directory(folder_);
    }
    std::string mainFile() const { return (folder_ / "prefs.json").string(); }

    // Matches the start of the name, so "prefs.json.corrupt-" finds a moved main file but not a
    // moved backup, whose name starts with "prefs.json.bak". The order of the result is
    // unspecified.
    std::vector<fs::path> filesNamed(const std::string& prefix) const {
        std::vector<fs::path> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder_))
            if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
        return found;
    }

    // Two calls in a row, with 1 and then 2, leave 2 in the main file and 1 in the backup; many
    // tests build on that.
    void saveVersion(int version) {
        Store store(mainFile());
        store.load();
        store.setInt("version", version);
        ASSERT_TRUE(store.save());
    }

    // What a fresh start of the game would find under "version".
    int loadedVersion() {
        // Uses the real operations, so a fault still set in a test does not reach this load. The
        // load may itself move a corrupt file aside, so its place in a test matters.
        Store store(mainFile());
        store.load();
        return store.getInt("version", -1);
    }

    fs::path folder_;
};

// Plain == would call NaN different from itself and -0.0 equal to 0.0, and would so miss a lost
// sign.
bool sameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

TEST_F(PrefsStore, ValuesOfEachTypeSurviveASaveAndANewStoresLoadExactly) {
    const std::map<std::string, int> ints{{"zero", 0}, {"three", 3}, {"min", INT_MIN}, {"max", INT_MAX}};
    // These are the values a trip through text loses most easily: the smallest denormal, both ends
    // of the range, the sign of zero, and infinities and NaN, for which JSON has no number.
    const std::map<std::string, float> floats{
        {"threePointZero", 3.0f}, {"tenth", 0.1f},       {"negativeZero", -0.0f},
        {"tiniest", FLT_TRUE_MIN}, {"largest", FLT_MAX}, {"lowest", -FLT_MAX},
        {"inf", INFINITY},         {"minusInf", -INFINITY}, {"nan", std::numeric_limits<float>::quiet_NaN()}};
    // The string with a NUL is given its length, 3; built from the bare literal it would end after
    // "a".
    const std::map<std::string, std::string> strings{
        {"empty", ""}, {"scene", "HomeMenu"}, {"escapes", "\"quoted\" \\ \n\t"}, {"unicode", "sucre 🍬 ü"},
        {"nul", std::string("a\0b", 3)}, {"key with \"quotes\" and \\", "x"}};

    LogCapture log;
    {
        Store store(mainFile());
        store.load();
        for (const auto& [key, v] : ints) store.setInt(key, v);
        for (const auto& [key, v] : floats) store.setFloat(key, v);
        for (const auto& [key, v] : strings) store.setString("s." + key, v);
        ASSERT_TRUE(store.save());
        EXPECT_FALSE(store.dirty());
    }
    Store reloaded(mainFile());
    reloaded.load();
    // The getters convert between numeric types, so a 3.0f saved as the int 3 would still read
    // back right. The dump shows the type that was really kept.
    const nlohmann::json typed = reloaded.toJson();
    for (const auto& [key, v] : ints) {
        EXPECT_EQ(reloaded.getInt(key, -1), v) << key;
        EXPECT_TRUE(typed[key].is_number_integer()) << key << " must stay an int";
    }
    for (const auto& [key, v] : floats) {
        EXPECT_TRUE(sameBits(reloaded.getFloat(key, -1), v)) << key << ": " << reloaded.getFloat(key, -1);
        EXPECT_TRUE(typed[key].is_number_float()) << key << " must stay a float";
    }
    for (const auto& [key, v] : strings) EXPECT_EQ(reloaded.getString("s." + key, "default"), v) << key;
    EXPECT_TRUE(log.lines().empty()) << log.joined();
}

TEST_F(PrefsStore, TheFileDoesNotDependOnTheOrderOfWrites) {
    const auto saveWith = [this](const std::vector<std::string>& keys) {
        Store store(mainFile());
        store.load();
        // The second call loads what the first one saved, so the old keys are removed before the
        // new order is tried.
        store.deleteAll();
        // The value depends on the key alone, so both orders store the same pairs: a is 1, b is 1
        // and ccc is 3.
        for (const std::string& key : keys) store.setInt(key, static_cast<int>(key.size()));
        EXPECT_TRUE(store.save());
        return readBytes(mainFile());
    };
    EXPECT_EQ(saveWith({"b", "a", "ccc"}), saveWith({"ccc", "a", "b"}));
}

// A number is read as the number it is, whichever numeric type it was saved
// as, so that a field whose type changed between builds keeps its value;
// anything else reads as the default and tells why.
TEST_F(PrefsStore, ANumberReadsAsThatNumberInEitherTypeAndAnythingElseAsTheDefault) {
    Store store(mainFile());
    store.setInt("anInt", 3);
    // A float has 24 bits of precision, so 2147483647 reads as the nearest float, 2147483648.
    store.setInt("aBigInt", INT_MAX);
    store.setFloat("aWholeFloat", 3.0f);
    store.setFloat("aFraction", 2.5f);
    // Whole but above INT_MAX, which is 2147483647, so it has no int value and must not be cut
    // down to one.
    store.setFloat("aHugeFloat", 3e9f);
    // This is -2147483648, exactly INT_MIN, so the range check has to include its lower end.
    store.setFloat("lowestInt", -0x1p31f);
    store.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store.setString("aString", "3");
    const struct {
        const char* key;
        std::optional<int> asInt;
        std::optional<float> asFloat;
        const char* mismatch;  // what find<int> names when it finds no int
    } rows[] = {
        {"absent", {}, {}, ""},
        {"anInt", 3, 3.0f, ""},
        {"aBigInt", INT_MAX, 2147483648.0f, ""},
        {"aWholeFloat", 3, 3.0f, ""},
        {"aFraction", {}, 2.5f, "the float 2.5"},
        {"aHugeFloat", {}, 3e9f, "the float 3000000000"},
        {"lowestInt", INT_MIN, -0x1p31f, ""},
        {"nan", {}, {}, "the float nan"},
        {"aString", {}, {}, "the string \"3\""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(store.find<int>(row.key).value, row.asInt);
        EXPECT_EQ(store.find<int>(row.key).mismatch, row.mismatch);
        EXPECT_EQ(store.getInt(row.key, 7), row.asInt.value_or(7));
        // The nan row has no expected float although the store holds one, because NaN compares
        // unequal to everything. It is therefore left out of both checks, while the other rows
        // without a float must give the default.
        if (row.asFloat) {
            EXPECT_EQ(store.getFloat(row.key, 7.5f), *row.asFloat);
        } else if (std::string(row.key) != "nan") {
            EXPECT_EQ(store.getFloat(row.key, 7.5f), 7.5f);
        }
    }
    EXPECT_EQ(store.getString("anInt", "x"), "x");
    EXPECT_EQ(store.find<std::string>("anInt").mismatch, "the int 3");
    EXPECT_EQ(store.find<float>("aString").mismatch, "the string \"3\"");

    // A key holds one value of one type: writing the string replaces the int instead of standing
    // beside it.
    store.setString("anInt", "now a string");
    EXPECT_EQ(store.getInt("anInt", 7), 7);
    EXPECT_EQ(store.getString("anInt"), "now a string");
}

TEST_F(PrefsStore, DeletedKeysStayDeletedAfterASave) {
    Store store(mainFile());
    store.load();
    store.setInt("kept", 1);
    store.setInt("gone", 2);
    store.deleteKey("gone");
    ASSERT_TRUE(store.save());
    Store reloaded(mainFile());
    reloaded.load();
    EXPECT_TRUE(reloaded.hasKey("kept"));
    EXPECT_FALSE(reloaded.hasKey("gone"));

    // An emptied store counts as a change and has to be written, or the deleted keys would come
    // back with the next load.
    reloaded.deleteAll();
    EXPECT_TRUE(reloaded.dirty());
    ASSERT_TRUE(reloaded.save());
    Store emptied(mainFile());
    emptied.load();
    EXPECT_TRUE(emptied.toJson().empty());
}

TEST_F(PrefsStore, SaveIfDirtyTouchesNoFileUnlessSomethingChanged) {
    FaultyFileOps ops;
    Store store(mainFile(), ops);
    store.load();
    // The load makes calls of its own, so counting restarts here. Having nothing to save then
    // gives true with no counted call at all.
    ops.calls = 0;
    EXPECT_TRUE(store.saveIfDirty());
    EXPECT_EQ(ops.calls, 0);
    EXPECT_FALSE(fs::exists(mainFile()));

    store.setInt("coins", 400);
    EXPECT_TRUE(store.saveIfDirty());
    EXPECT_FALSE(store.dirty());
    EXPECT_TRUE(fs::exists(mainFile()));
}

TEST_F(PrefsStore, DumpKeepsIntsFloatsAndStringsApart) {
    Store store(mainFile());
    store.setInt("i", 3);
    store.setFloat("f", 0.1f);
    store.setString("s", "3");
    const nlohmann::json dump = store.toJson();
    EXPECT_TRUE(dump["i"].is_number_integer());
    EXPECT_TRUE(dump["f"].is_number_float());
    EXPECT_TRUE(dump["s"].is_string());
    // The float appears as 0.1 and not as 0.10000000149011612, the value it has once widened to
    // double. The keys come out sorted because the JSON library keeps objects ordered by key.
    EXPECT_EQ(dump.dump(), R"({"f":0.1,"i":3,"s":"3"})");
}

TEST_F(PrefsStore, KeysAndStringsThatAreNotUtf8AreRefusedWithAnError) {
    LogCapture log;
    Store store(mainFile());
    store.load();
    // The byte 0xff cannot occur in UTF-8. One call has it in the value and the next in the key,
    // which gives the two errors, and a refused write leaves the store unchanged and not dirty.
    store.setString("name", "bad \xff byte");
    store.setInt("bad \xff key", 1);
    EXPECT_TRUE(store.toJson().empty());
    EXPECT_EQ(log.errorCount(), 2u) << log.joined();
    EXPECT_FALSE(store.dirty());
}

TEST_F(PrefsStore, TheFolderIsCreatedWhenMissing) {
    const std::string nested = (folder_ / "a" / "b" / "prefs.json").string();
    Store store(nested);
    store.load();
    store.setInt("coins", 1);
    ASSERT_TRUE(store.save());
    Store reloaded(nested);
    reloaded.load();
    EXPECT_EQ(reloaded.getInt("coins"), 1);
}

TEST_F(PrefsStore, DefaultPathFollowsXdgDataHomeElseHome) {
    struct Row {
        const char* xdg;  // null: unset
        const char* home;
        std::string expected;
    };
    const std::vector<Row> rows{
        {"/data", "/home/p", "/data/sugar-tactics/prefs.json"},
        {nullptr, "/home/p", "/home/p/.local/share/sugar-tactics/prefs.json"},
        {"", "/home/p", "/home/p/.local/share/sugar-tactics/prefs.json"},
        {"relative/ignored", "/home/p", "/home/p/.local/share/sugar-tactics/prefs.json"},
    };
    // Copies the text at once, since the pointer from getenv may no longer hold after a setenv of
    // the same name.
    const auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto restore = [](const char* name, const std::optional<std::string>& v) {
        v ? setenv(name, v->c_str(), 1) : unsetenv(name);
    };
    const std::optional<std::string> xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
    for (const Row& row : rows) {
        row.xdg ? setenv("XDG_DATA_HOME", row.xdg, 1) : unsetenv("XDG_DATA_HOME");
        setenv("HOME", row.home, 1);
        EXPECT_EQ(Store::defaultPath(), row.expected) << (row.xdg ? row.xdg : "(unset)");
    }
    // The environment belongs to the whole process, so tests that run later would otherwise see
    // the last row's values.
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
}

TEST_F(PrefsStore, CorruptFileIsMovedAsideAndStoreStartsEmpty) {
    struct Row {
        const char* name;
        std::string bytes;
    };
    // The rows go from text that is not JSON, through JSON that ends early or nests 200000 levels
    // deep, to valid JSON of the wrong shape. A parser that recursed once a level could run out of
    // stack on the deep one.
    const std::vector<Row> rows{
        {"not JSON", "coins=3"},
        {"empty file", ""},
        {"binary", std::string("\0\xff\xfe\x01", 4)},
        {"cut short", R"({"version": 1, "values": {"coins": {"int": 3)"},
        {"NaN text", R"({"version": 1, "values": {"x": {"float": NaN}}})"},
        {"huge number", R"({"version": 1, "values": {"x": {"float": 1e99999}}})"},
        {"deep nesting", std::string(200000, '[') + std::string(200000, ']')},
        {"array at the top", "[1, 2, 3]"},
        {"no values", R"({"version": 1})"},
        {"values not an object", R"({"version": 1, "values": [1]})"},
        {"unknown version", R"({"version": 2, "values": {}})"},
        {"unknown member", R"({"version": 1, "values": {}, "extra": 0})"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        emptyFolder();
        writeBytes(mainFile(), row.bytes);

        LogCapture log;
        Store store(mainFile());
        store.load();
        EXPECT_TRUE(store.toJson().empty());
        EXPECT_EQ(log.errorCount(), 1u) << log.joined();
        EXPECT_THAT(log.joined(), HasSubstr("moved aside"));
        EXPECT_THAT(log.joined(), HasSubstr(mainFile()));
        const std::vector<fs::path> aside = filesNamed("prefs.json.corrupt-");
        // Has to be an ASSERT, because the next line indexes the list.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readBytes(aside[0]), row.bytes);
        EXPECT_FALSE(fs::exists(mainFile()));

        store.setInt("coins", 5);
        EXPECT_TRUE(store.save());
        // Checked again after the save: writing a new store must not touch the bytes that were set
        // aside.
        EXPECT_EQ(readBytes(aside[0]), row.bytes);
    }
}

TEST_F(PrefsStore, UnreadableOrHugeFilesAreMovedAsideUnread) {
    const struct {
        const char* name;
        std::uintmax_t size;
        std::error_code readError;
    } rows[] = {
        {"unreadable", 10, std::make_error_code(std::errc::permission_denied)},
        {"100 MB", 100u << 20, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        emptyFolder();
        writeBytes(mainFile(), "");
        // Growing the file this way writes no data. The large row is 100u << 20, that is 104857600
        // bytes.
        fs::resize_file(mainFile(), row.size);  // sparse, so cheap

        FaultyFileOps ops;
        if (row.readError) {
            // Only the read of the main file fails, so the steps that move it aside still work.
            ops.failWhen = every("read", mainFile());
            ops.error = row.readError;
        }
        LogCapture log;
        Store store(mainFile(), ops);
        store.load();
        EXPECT_TRUE(store.toJson().empty());
        EXPECT_EQ(log.errorCount(), 1u) << log.joined();
        const std::vector<fs::path> aside = filesNamed("prefs.json.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(fs::file_size(aside[0]), row.size);
    }
}

TEST_F(PrefsStore, AnEntryOfUnknownTypeOrOutOfRangeIsDroppedAndTheRestLoads) {
    // Several rows sit just outside a range: -2147483649 is one below INT_MIN, and 1e300 is far
    // above the largest float, about 3.4e38. An entry with two types is refused as a whole rather
    // than one being picked.
    const std::vector<std::string> badEntries{
        R"({"int": 1e20})",     R"({"int": 99999999999})", R"({"int": -2147483649})", R"({"int": 2.5})",
        R"({"int": "3"})",      R"({"float": 1e300})",     R"({"float": "many"})",    R"({"string": 3})",
        R"({"bool": true})",    R"({"int": 1, "float": 2})", R"([1])",                R"({})",
        R"(null)",
    };
    for (const std::string& bad : badEntries) {
        SCOPED_TRACE(bad);
        // The good entry follows the bad one, so the loader has to carry on after the entry it
        // drops.
        writeBytes(mainFile(), R"({"version": 1, "values": {"bad": )" + bad + R"(, "good": {"int": 7}}})");
        LogCapture log;
        Store store(mainFile());
        store.load();
        EXPECT_EQ(store.getInt("good"), 7);
        EXPECT_FALSE(store.hasKey("bad"));
        EXPECT_EQ(log.errorCount(), 1u) << log.joined();
        // The error gives the entry's path inside the document, so the one bad value can be found
        // in a long file.
        EXPECT_THAT(log.joined(), HasSubstr("/values/bad"));
    }
}

TEST_F(PrefsStore, AMissingOrCorruptMainFileFallsBackToTheBackup) {
    const struct {
        const char* name;
        std::function<void(const std::string&)> spoil;
    } rows[] = {
        {"missing", [](const std::string& file) { fs::remove(file); }},
        {"corrupt", [](const std::string& file) { writeBytes(file, "{\"version\": 1, \"val"); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        emptyFolder();
        // Different numbers in the two files tell the source apart: reading 1 can only come from
        // the backup.
        saveVersion(1);
        saveVersion(2);
        row.spoil(mainFile());
        LogCapture log;
        EXPECT_EQ(loadedVersion(), 1);
        EXPECT_EQ(log.errorCount(), 1u) << log.joined();
        EXPECT_THAT(log.joined(), HasSubstr("loaded the backup"));
    }
}

TEST_F(PrefsStore, ACrashAtTheRenameLeavesTheOldFileAndTheOldValues) {
    saveVersion(1);
    const std::string before = readBytes(mainFile());

    FaultyFileOps ops;
    // Limited to the rename onto the main file, so steps that write other names go through before
    // the crash.
    ops.failWhen = every("rename", mainFile());
    ops.crashOnFailure = true;
    Store store(mainFile(), ops);
    store.load();
    store.setInt("version", 2);
    LogCapture log;
    EXPECT_FALSE(store.save());
    EXPECT_EQ(log.errorCount(), 1u) << log.joined();
    EXPECT_TRUE(store.dirty());

    EXPECT_EQ(readBytes(mainFile()), before);
    LogCapture reloadLog;
    EXPECT_EQ(loadedVersion(), 1);
    EXPECT_EQ(reloadLog.errorCount(), 0u) << reloadLog.joined();
}

TEST_F(PrefsStore, EveryFailingOrCrashingStepOfASaveLeavesTheOldOrTheNewStore) {
    // Measures how many steps a save takes, so the loops below keep covering them when the save
    // gains or loses one.
    const auto callsOfOneSave = [this] {
        FaultyFileOps counting;
        Store store(mainFile(), counting);
        store.load();
        store.setInt("version", 1);
        counting.calls = 0;
        EXPECT_TRUE(store.save());
        return counting.calls;
    };
    // Gives the counted save an earlier store to deal with, as the saves in the loops have. The
    // count for a first save could differ.
    saveVersion(0);
    const int steps = callsOfOneSave();
    // With a count of zero the loops would run no rounds and the test would pass without checking
    // anything.
    ASSERT_GT(steps, 0);

    const std::error_code errors[] = {std::make_error_code(std::errc::io_error),
                                      std::make_error_code(std::errc::no_space_on_device)};
    for (const std::error_code& error : errors) {
    for (bool crash : {false, true}) {
        // Each step is tried with both errors, and both as a plain failure and as a crash, so a
        // save of 10 steps would give 40 rounds.
        for (int n = 1; n <= steps; ++n) {
            SCOPED_TRACE((crash ? "crash at step " : "failure of step ") + std::to_string(n) + ", " + error.message());
            emptyFolder();
            saveVersion(1);
            saveVersion(2);
            const std::string version2 = readBytes(mainFile());

            FaultyFileOps ops;
            Store store(mainFile(), ops);
            store.load();
            store.setInt("version", 3);
            // Set after the load, so that n counts from the first call of the save.
            ops.failWhen = nthCall(n);
            ops.crashOnFailure = crash;
            ops.error = error;
            LogCapture log;
            // Holds for the last step too: a save reports success only if no step failed, even if
            // the new file is already in place.
            EXPECT_FALSE(store.save());
            EXPECT_TRUE(store.dirty());
            EXPECT_EQ(log.errorCount(), 1u) << log.joined();
            EXPECT_THAT(log.joined(), AllOf(HasSubstr(mainFile() + ": not saved"), HasSubstr(error.message())));

            if (!crash) {
                // The disk recovers: the next save completes, and the backup
                // is the store of the last complete save before it.
                ops.failWhen = nullptr;
                EXPECT_TRUE(store.save()) << log.joined();
                Store afterRetry(mainFile());
                afterRetry.load();
                EXPECT_EQ(afterRetry.getInt("version"), 3);
                // Version 3 may already have reached the main file in the failed attempt. The
                // retry must still not take it for the previous store, so the backup has to be 2.
                EXPECT_EQ(readBytes(mainFile() + ".bak"), version2);
            }

            // The main file is whole at every step: loading needs no fallback.
            LogCapture reloadLog;
            // After a retry this is 3. After a crash it is 2 or 3, depending on whether the new
            // file had replaced the old one by then.
            EXPECT_THAT(loadedVersion(), AnyOf(2, 3));
            EXPECT_EQ(reloadLog.errorCount(), 0u) << reloadLog.joined();
            // And the backup is whole too, should the main file be lost later.
            fs::remove(mainFile());
            LogCapture backupLog;
            // The backup is 1 if the save stopped before replacing it, and 2 afterwards. The
            // single error is the report that the backup was used.
            EXPECT_THAT(loadedVersion(), AnyOf(1, 2));
            EXPECT_EQ(backupLog.errorCount(), 1u) << backupLog.joined();
        }
    }
    }
}

TEST_F(PrefsStore, AFullDiskFailsTheSaveWithAnErrorAndKeepsTheOldFile) {
    saveVersion(1);
    FaultyFileOps ops;
    // No path is given, so writing the backup fails as well as writing the main file.
    ops.failWhen = every("write");
    ops.error = std::make_error_code(std::errc::no_space_on_device);
    Store store(mainFile(), ops);
    store.load();
    store.setInt("version", 2);
    LogCapture log;
    EXPECT_FALSE(store.save());
    EXPECT_TRUE(store.dirty());
    EXPECT_EQ(log.errorCount(), 1u) << log.joined();
    EXPECT_THAT(log.joined(), HasSubstr("No space left on device"));
    // The temporary files can be opened but not filled, so the failed save has to remove what it
    // created. Removal itself still works here, as only writes fail.
    EXPECT_TRUE(filesNamed("prefs.json.bak.tmp").empty());
    EXPECT_TRUE(filesNamed("prefs.json.tmp").empty());
    EXPECT_EQ(loadedVersion(), 1);
}

TEST_F(PrefsStore, AFailingDiskIsRetriedOnceAnIntervalNotEveryFrame) {
    saveVersion(1);
    FaultyFileOps ops;
    ops.failWhen = every("write");
    ops.error = std::make_error_code(std::errc::no_space_on_device);
    Store store(mainFile(), ops);
    store.load();
    store.setInt("version", 2);
    LogCapture log;
    // Runs kRetryInterval + 1 times: the first call tries and logs, and the rest only wait. With
    // an interval of 3 that is four calls and one error, and the fifth call, below the loop, tries
    // again.
    for (int frame = 0; frame <= Store::kRetryInterval; ++frame) EXPECT_FALSE(store.saveIfDirty());
    EXPECT_EQ(log.errorCount(), 1u) << log.joined();
    EXPECT_FALSE(store.saveIfDirty());
    EXPECT_EQ(log.errorCount(), 2u);
}

TEST_F(PrefsStore, AFolderInTheFilesPlaceGivesAnErrorAndAnEmptyStore) {
    fs::create_directory(mainFile());
    LogCapture log;
    Store store(mainFile());
    store.load();
    EXPECT_TRUE(store.toJson().empty());
    EXPECT_EQ(log.errorCount(), 1u) << log.joined();
    EXPECT_THAT(log.joined(), HasSubstr("is a folder"));

    store.setInt("coins", 1);
    EXPECT_FALSE(store.save());
    // One error came from the load and the second comes from the refused save.
    EXPECT_EQ(log.errorCount(), 2u) << log.joined();
    EXPECT_TRUE(fs::is_directory(mainFile()));
}

TEST_F(PrefsStore, AnUnusableFileThatCannotBeMovedAsideIsNeverSavedOver) {
    const struct {
        const char* name;
        const char* failingOp;
        const char* said;
    } rows[] = {
        {"the rename fails", "rename", "cannot move it aside"},
        // The move may not outlast a power cut, and a save's rename could then overtake it.
        {"the folder cannot be synced after the move", "syncdir", "will not save over the file it moved aside"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        emptyFolder();
        writeBytes(mainFile(), "not JSON");
        FaultyFileOps ops;
        ops.failWhen = every(row.failingOp);
        Store store(mainFile(), ops);
        LogCapture log;
        store.load();
        EXPECT_THAT(log.joined(), HasSubstr(row.said));
        // The disk works again from here on, so the refusal below comes from what the load went
        // through and not from a new fault.
        ops.failWhen = nullptr;
        store.setInt("coins", 1);
        EXPECT_FALSE(store.save());
        EXPECT_FALSE(fs::exists(mainFile() + ".tmp"));
        // The unusable bytes must exist exactly once, under whichever name: still the main file's
        // if the rename failed, or the moved one if only the folder sync did.
        std::vector<fs::path> holding = filesNamed("prefs.json");
        std::erase_if(holding, [](const fs::path& file) { return readBytes(file) != "not JSON"; });
        EXPECT_EQ(holding.size(), 1u);
    }
}

TEST_F(PrefsStore, SavingBeforeLoadingRefusesToReplaceTheFileUnread) {
    saveVersion(1);
    Store store(mainFile());
    // The store has not seen the file, so saving now would drop the version already in it.
    store.setInt("coins", 1);
    LogCapture log;
    EXPECT_FALSE(store.save());
    EXPECT_EQ(log.errorCount(), 1u);
    EXPECT_EQ(loadedVersion(), 1);
}

TEST_F(PrefsStore, EachStateOfMainFileAndBackupLoadsTheBestCompleteStoreAndKeepsTheRest) {
    enum class Kind { Good, Missing, Corrupt, Folder };
    // A corrupt file is the good text without its three closing braces, so it looks right up to
    // the end. Missing creates nothing, and the main file gets 2 and the backup 1 to show which
    // one was loaded.
    const auto place = [](const std::string& file, Kind kind, int version) {
        if (kind == Kind::Corrupt) writeBytes(file, "{\"version\": 1, \"values\": {\"version\": {\"int\": " + std::to_string(version));
        if (kind == Kind::Folder) fs::create_directory(file);
        if (kind != Kind::Good) return;
        writeBytes(file, "{\"version\": 1, \"values\": {\"version\": {\"int\": " + std::to_string(version) + "}}}");
    };
    const struct {
        Kind main, backup;
        int loaded;  // -1: an empty store
        // A whole load gives at most one error line, even when both files are corrupt and both are
        // moved aside. A corrupt backup behind a good main file is neither reported nor moved.
        size_t errorLines;
        size_t mainAside, backupAside;
    } rows[] = {
        {Kind::Good, Kind::Good, 2, 0, 0, 0},         {Kind::Good, Kind::Corrupt, 2, 0, 0, 0},
        {Kind::Missing, Kind::Good, 1, 1, 0, 0},      {Kind::Missing, Kind::Missing, -1, 0, 0, 0},
        {Kind::Missing, Kind::Corrupt, -1, 1, 0, 1},  {Kind::Corrupt, Kind::Good, 1, 1, 1, 0},
        {Kind::Corrupt, Kind::Missing, -1, 1, 1, 0},  {Kind::Corrupt, Kind::Corrupt, -1, 1, 1, 1},
        {Kind::Folder, Kind::Good, 1, 1, 0, 0},       {Kind::Folder, Kind::Missing, -1, 1, 0, 0},
        {Kind::Folder, Kind::Corrupt, -1, 1, 0, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("main " + std::to_string(static_cast<int>(row.main)) + ", backup " +
                     std::to_string(static_cast<int>(row.backup)));
        emptyFolder();
        place(mainFile(), row.main, 2);
        place(mainFile() + ".bak", row.backup, 1);
        // A folder has no bytes to compare, so it gives an empty string, as a missing file does.
        const auto bytesOf = [](const std::string& file) { return fs::is_regular_file(file) ? readBytes(file) : ""; };
        // Taken before the load, which may move either file away from its name.
        const std::string mainBytes = bytesOf(mainFile()), backupBytes = bytesOf(mainFile() + ".bak");

        LogCapture log;
        Store store(mainFile());
        store.load();
        EXPECT_EQ(store.getInt("version", -1), row.loaded);
        EXPECT_EQ(log.errorCount(), row.errorLines) << log.joined();
        const std::vector<fs::path> mainAside = filesNamed("prefs.json.corrupt-");
        const std::vector<fs::path> backupAside = filesNamed("prefs.json.bak.corrupt-");
        ASSERT_EQ(mainAside.size(), row.mainAside);
        ASSERT_EQ(backupAside.size(), row.backupAside);
        if (row.mainAside) { EXPECT_EQ(readBytes(mainAside[0]), mainBytes); }
        if (row.backupAside) { EXPECT_EQ(readBytes(backupAside[0]), backupBytes); }

        // The game plays on; only a folder in the main file's place keeps it from saving.
        store.setInt("version", 3);
        EXPECT_EQ(store.save(), row.main != Kind::Folder) << log.joined();
        if (row.main != Kind::Folder) { EXPECT_EQ(loadedVersion(), 3); }
        if (row.mainAside) { EXPECT_EQ(readBytes(mainAside[0]), mainBytes); }
    }
}

TEST_F(PrefsStore, AKeyReadAsAnotherTypeChangesNothingInTheFile) {
    const std::string bytes = R"({"version": 1, "values": {"coins": {"string": "lots"}, "level": {"float": 2.5}, "name": {"int": 3}}})";
    writeBytes(mainFile(), bytes);
    LogCapture log;
    Store store(mainFile());
    store.load();
    EXPECT_EQ(store.getInt("coins", 7), 7);
    EXPECT_EQ(store.getString("level", "x"), "x");
    EXPECT_EQ(store.getFloat("name", 1.5f), 3.0f);
    // Reading a key as another type leaves the store clean, so this reports success without
    // writing. The file keeps its exact bytes and no mismatch is logged.
    EXPECT_TRUE(store.saveIfDirty());
    EXPECT_TRUE(log.lines().empty()) << log.joined();
    EXPECT_EQ(readBytes(mainFile()), bytes);
    EXPECT_TRUE(filesNamed("prefs.json.corrupt-").empty());
}

TEST_F(PrefsStore, AStoreThatCannotBeWrittenSaysSoAndIsNeverReportedSaved) {
    const struct {
        const char* name;
        const char* failingOp;  // null: the store's folder is a file
        std::errc error;
    } rows[] = {
        {"read-only file system", "open", std::errc::read_only_file_system},
        {"no permission", "open", std::errc::permission_denied},
        {"full disk", "write", std::errc::no_space_on_device},
        {"failing sync", "sync", std::errc::io_error},
        {"failing folder sync", "syncdir", std::errc::io_error},
        {"a file in the folder's place", nullptr, std::errc::not_a_directory},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        emptyFolder();
        std::string file = mainFile();
        if (row.failingOp) {
            saveVersion(1);
        } else {
            // A regular file called data where the store expects its folder. No fault is injected
            // for this row: the real file system fails, and row.error only supplies the message
            // expected in the log.
            writeBytes(folder_ / "data", "");
            file = (folder_ / "data" / "prefs.json").string();
        }
        const std::string before = readBytes(file);
        FaultyFileOps ops;
        if (row.failingOp) ops.failWhen = every(row.failingOp);
        ops.error = std::make_error_code(row.error);
        Store store(file, ops);
        store.load();
        store.setInt("version", 2);

        LogCapture log;
        EXPECT_FALSE(store.save());
        EXPECT_TRUE(store.dirty());
        EXPECT_EQ(log.errorCount(), 1u) << log.joined();
        EXPECT_THAT(log.joined(), AllOf(HasSubstr(file + ": not saved"), HasSubstr(ops.error.message())));
        // Whether a call tries again or just waits out the interval, it has to answer false, since
        // the change is still not on disk.
        for (int frame = 0; frame <= Store::kRetryInterval; ++frame) EXPECT_FALSE(store.saveIfDirty());
        EXPECT_TRUE(store.dirty());
        // A folder sync may fail after a rename has already put the new file in place, so that row
        // may hold the new bytes. The other faults strike before the main file is replaced.
        if (row.failingOp && std::string(row.failingOp) != "syncdir") { EXPECT_EQ(readBytes(file), before); }
    }
}

TEST_F(PrefsStore, AStoreTooLargeToLoadAgainIsNotSavedAndTheLastFileStays) {
    saveVersion(1);
    const std::string before = readBytes(mainFile());
    Store store(mainFile());
    store.load();
    // The string alone is as long as the largest file allowed, so with its key and the JSON around
    // it the file would be over the limit.
    store.setString("huge", std::string(Store::kMaxFileBytes, 'x'));
    LogCapture log;
    EXPECT_FALSE(store.save());
    EXPECT_TRUE(store.dirty());
    EXPECT_EQ(log.errorCount(), 1u) << log.joined();
    EXPECT_EQ(readBytes(mainFile()), before);

    // The refusal depends on the size at the time of the save, so the same store can be saved once
    // the large value is gone.
    store.deleteKey("huge");
    EXPECT_TRUE(store.save());
    EXPECT_EQ(loadedVersion(), 1);
}

}  // namespace
