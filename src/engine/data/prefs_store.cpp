#include "engine/data/prefs_store.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/nested_json.h"

namespace engine {

using nlohmann::json;

namespace {

constexpr int kFormatVersion = 1;
// Doubles from here on round to infinity as floats.
constexpr double kFloatOverflow = 0x1.ffffffp+127;

const char* const kFileShape = R"(expected {"version": 1, "values": {...}})";
const char* const kEntryShape = R"(expected {"int": n}, {"float": x} or {"string": "s"})";

std::string folderOf(const std::string& file) {
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    return folder.empty() ? "." : folder.string();
}

std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* user = getpwuid(getuid())) return user->pw_dir;
    return ".";
}

// Text for an error line: quoted, ASCII only, and short even for a huge value.
std::string brief(const json& value) {
    constexpr std::size_t kMaxChars = 40;
    std::string text = value.dump(-1, ' ', true, json::error_handler_t::replace);
    if (text.size() > kMaxChars) text = text.substr(0, kMaxChars) + "...";
    return text;
}

// nlohmann::json refuses to write invalid UTF-8, so neither may the store hold it.
bool isValidUtf8(const std::string& text) {
    try {
        (void)json(text).dump();
        return true;
    } catch (const json::type_error&) {
        return false;
    }
}

bool sameBits(float a, float b) {
    std::uint32_t bitsA = 0, bitsB = 0;
    std::memcpy(&bitsA, &a, sizeof a);
    std::memcpy(&bitsB, &b, sizeof b);
    return bitsA == bitsB;
}

// The double of the shortest text that reads back as `f`, so that the file
// says 0.1 and not 0.10000000149011612; `f` itself when that would not
// round-trip to the same bits (-0 reads back as 0). Through fmt and the
// JSON parser rather than the float forms of <charconv>, which the
// browser build's library lacks.
double shortestDouble(float f) {
    if (!std::isfinite(f)) return f;
    const double shortest = json::parse(fmt::format("{}", f)).get<double>();
    return sameBits(static_cast<float>(shortest), f) ? shortest : f;
}

json floatToJson(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    return shortestDouble(f);
}

// The entry of a value in the file: {"int": 400}.
std::string entryText(const char* type, const json& value) {
    return std::string("{\"") + type + "\": " + value.dump() + "}";
}
std::string entryText(int v) { return entryText("int", v); }
std::string entryText(float v) { return entryText("float", floatToJson(v)); }
std::string entryText(const std::string& v) { return entryText("string", v); }

// One entry of the file: its value, or where inside it and why it is unusable.
struct Entry {
    std::optional<PrefsStore::Value> value;
    std::string where;
    std::string problem;
};

Entry unusableEntry(std::string where, std::string problem) { return {std::nullopt, std::move(where), std::move(problem)}; }

Entry decodeInt(const json& v) {
    bool fits = false;
    if (v.is_number_unsigned())
        fits = v.get<std::uint64_t>() <= INT_MAX;
    else if (v.is_number_integer())
        fits = v.get<std::int64_t>() >= INT_MIN && v.get<std::int64_t>() <= INT_MAX;
    if (!fits) return unusableEntry("/int", "expected an integer from -2147483648 to 2147483647, got " + brief(v));
    return {static_cast<int>(v.get<std::int64_t>()), {}, {}};
}

Entry decodeFloat(const json& v) {
    if (v == "inf") return {std::numeric_limits<float>::infinity(), {}, {}};
    if (v == "-inf") return {-std::numeric_limits<float>::infinity(), {}, {}};
    if (v == "nan") return {std::numeric_limits<float>::quiet_NaN(), {}, {}};
    if (!v.is_number() || !(std::abs(v.get<double>()) < kFloatOverflow))
        return unusableEntry("/float", R"(expected a number in float range, "inf", "-inf" or "nan", got )" + brief(v));
    return {static_cast<float>(v.get<double>()), {}, {}};
}

Entry decodeString(const json& v) {
    if (!v.is_string()) return unusableEntry("/string", "expected a string, got " + brief(v));
    return {v.get<std::string>(), {}, {}};
}

Entry decodeEntry(const json& entry) {
    if (entry.is_object() && entry.size() == 1) {
        const std::string& type = entry.begin().key();
        if (type == "int") return decodeInt(entry.front());
        if (type == "float") return decodeFloat(entry.front());
        if (type == "string") return decodeString(entry.front());
    }
    return unusableEntry("", std::string(kEntryShape) + ", got " + brief(entry));
}

// Why `bytes` are not JSON, or empty when `root` now holds them.
std::string parseJson(const std::string& bytes, json& root) {
    try {
        root = parseNestedJson<json>(bytes);
        return {};
    } catch (const JsonTooDeep&) {
        return tooDeepText();
    } catch (const json::exception& error) {
        return std::string("not valid JSON: ") + error.what();
    }
}

// The "values" object of a store file, or null when the file has another shape.
const json* valuesOf(const json& root) {
    if (!root.is_object() || root.size() != 2) return nullptr;
    const auto version = root.find("version");
    const auto values = root.find("values");
    if (version == root.end() || values == root.end()) return nullptr;
    if (*version != kFormatVersion || !values->is_object()) return nullptr;
    return &*values;
}

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

std::string asideName(FileOps& ops, const std::string& file) {
    const std::string base = file + ".corrupt-" + utcStamp();
    std::string name = base;
    for (int n = 2; ops.exists(name); ++n) name = base + "-" + std::to_string(n);
    return name;
}

// Like `mkdir -p`, but each folder it makes is synced into its parent:
// otherwise a power cut could take a new folder, and the store saved in it,
// after the save said it was done. Returns what failed, or an empty string.
std::string createFolder(FileOps& ops, const std::string& folder) {
    if (ops.exists(folder)) return {};
    const std::string parent = folderOf(folder);
    if (std::string error = createFolder(ops, parent); !error.empty()) return error;
    if (std::error_code error = ops.createDirectories(folder)) return "cannot create the folder " + folder + ": " + error.message();
    if (std::error_code error = ops.syncDirectory(parent)) return "cannot sync the folder " + parent + ": " + error.message();
    return {};
}

// More hops than any sane set-up; a loop of links ends here.
constexpr int kMaxLinkHops = 40;

const char* kindName(FileKind kind) {
    switch (kind) {
    case FileKind::Folder: return "a folder";
    case FileKind::Fifo: return "a FIFO";
    case FileKind::Device: return "a device";
    case FileKind::Socket: return "a socket";
    default: return "of another kind";
    }
}

// The file a name stands for, and why the store may not replace it.
struct ResolvedName {
    std::string path;
    std::string problem;
};

// Follows links to the name at their end, so that a save replaces the
// target and keeps the link; only a regular file (or nothing yet) may be
// replaced there.
ResolvedName resolveLinks(FileOps& ops, const std::string& name) {
    std::filesystem::path current = name;
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        const PathEntry entry = ops.lookUp(current.string());
        switch (entry.kind) {
        case FileKind::Missing:
        case FileKind::Regular: return {current.string(), {}};
        case FileKind::Link: {
            const std::filesystem::path target = entry.linkTarget;
            current = target.is_absolute() ? target : current.parent_path() / target;
            continue;
        }
        case FileKind::Unknown: return {current.string(), "cannot look at " + current.string() + ": " + entry.error.message()};
        default:
            return {current.string(), current.string() + " is " + kindName(entry.kind) +
                                          ", not a regular file, and the store never replaces one"};
        }
    }
    return {name, name + " is a loop of links (more than " + std::to_string(kMaxLinkHops) + " hops)"};
}

// Puts `bytes` in place of `target` so that a crash at any moment leaves
// either the old or the new complete file: the data is synced before the
// rename makes it visible, and the folder is synced so that the rename lasts.
// Returns what failed, or an empty string.
std::string replaceAtomically(FileOps& ops, const std::string& name, std::string_view bytes) {
    const ResolvedName resolved = resolveLinks(ops, name);
    if (!resolved.problem.empty()) return resolved.problem;
    const std::string& target = resolved.path;
    const std::string temp = target + ".tmp";
    int fd = -1;
    if (std::error_code error = ops.openForWrite(temp, fd)) return "cannot create " + temp + ": " + error.message();
    std::string step = "write " + temp;
    std::error_code error = ops.write(fd, bytes);
    if (!error) {
        step = "sync " + temp;
        error = ops.sync(fd);
    }
    if (std::error_code closed = ops.close(fd); closed && !error) {
        step = "close " + temp;
        error = closed;
    }
    if (!error) {
        step = "rename " + temp + " over " + target;
        error = ops.rename(temp, target);
    }
    if (error) {
        ops.remove(temp);
        return "cannot " + step + ": " + error.message();
    }
    const std::string folder = folderOf(target);
    if (std::error_code synced = ops.syncDirectory(folder)) return "cannot sync the folder " + folder + ": " + synced.message();
    return {};
}

}  // namespace

struct PrefsStore::StoreFile {
    enum class State { Missing, Usable, Unusable, NotAFile };
    std::string path;
    State state = State::Missing;
    std::string problem;  // Unusable and NotAFile
    std::string bytes;
    std::map<std::string, Value> values;
    std::vector<std::string> droppedEntries;  // one error line each
};

PrefsStore::PrefsStore(std::string path, FileOps& ops) : path_(std::move(path)), ops_(ops) {}

std::string PrefsStore::defaultPath() {
    // A relative XDG_DATA_HOME is invalid and to be ignored.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const std::filesystem::path base = dataHome && dataHome[0] == '/' ? std::filesystem::path(dataHome)
                                                                      : homeFolder() / ".local" / "share";
    return (base / "sugar-tactics" / "prefs.json").string();
}

PrefsStore::StoreFile PrefsStore::readStoreFile(const std::string& file) {
    using State = StoreFile::State;
    StoreFile result;
    result.path = file;
    FileRead read = ops_.readFile(file, kMaxFileBytes);
    const auto fail = [&result](State state, std::string problem) {
        result.state = state;
        result.problem = std::move(problem);
        return result;
    };
    if (read.error == std::errc::no_such_file_or_directory) return result;
    if (read.error == std::errc::is_a_directory) return fail(State::NotAFile, "is a folder, not a file");
    if (read.error == std::errc::invalid_argument) return fail(State::NotAFile, "is not a regular file");
    if (read.error == std::errc::not_a_directory) return fail(State::NotAFile, "cannot be reached: " + read.error.message());
    if (read.error == std::errc::file_too_large)
        return fail(State::Unusable, "is larger than " + std::to_string(kMaxFileBytes) + " bytes");
    if (read.error) return fail(State::Unusable, "cannot be read: " + read.error.message());

    json root;
    if (std::string problem = parseJson(read.bytes, root); !problem.empty()) return fail(State::Unusable, problem);
    const json* values = valuesOf(root);
    if (!values) return fail(State::Unusable, kFileShape);
    for (const auto& [key, entryJson] : values->items()) {
        const Entry entry = decodeEntry(entryJson);
        if (entry.value)
            result.values.emplace(key, *entry.value);
        else
            result.droppedEntries.push_back(file + ": " + (json::json_pointer("/values") / key).to_string() +
                                            entry.where + ": " + entry.problem + "; entry dropped");
    }
    result.state = State::Usable;
    result.bytes = std::move(read.bytes);
    return result;
}

void PrefsStore::adopt(const StoreFile& file) {
    values_ = file.values;
    for (const std::string& line : file.droppedEntries) fault(line);
}

// Through a link, the target is moved, so that the next save writes a new
// target and the link stays.
std::string PrefsStore::moveAside(const std::string& file) {
    const std::string target = resolveLinks(ops_, file).path;
    const std::string aside = asideName(ops_, target);
    if (std::error_code error = ops_.rename(target, aside)) {
        mustKeep_ = file;
        return "cannot move it aside (" + error.message() + "), so the store will not save over it";
    }
    return "moved aside to " + aside;
}

std::string PrefsStore::setAsideAndDescribe(const StoreFile& file) {
    switch (file.state) {
    case StoreFile::State::Missing: return file.path + ": missing";
    case StoreFile::State::Unusable: return file.path + ": " + file.problem + "; " + moveAside(file.path);
    default: return file.path + ": " + file.problem;
    }
}

void PrefsStore::load() {
    using State = StoreFile::State;
    loaded_ = true;
    dirty_ = false;
    values_.clear();
    mainBytes_.reset();
    mustKeep_.clear();

    StoreFile mainFile = readStoreFile(path_);
    if (mainFile.state == State::Usable) {
        adopt(mainFile);
        mainBytes_ = std::move(mainFile.bytes);
    } else if (!fallBack(mainFile)) {
        return;  // the first run: nothing on the disk to make last
    }
    settleFolder(mainFile.state == State::Unusable);
}

bool PrefsStore::fallBack(const StoreFile& mainFile) {
    using State = StoreFile::State;
    const StoreFile backup = readStoreFile(backupPath());
    if (mainFile.state == State::Missing && backup.state == State::Missing) return false;

    const std::string mainReport = setAsideAndDescribe(mainFile);
    if (backup.state == State::Usable) {
        fault(mainReport + "; loaded the backup " + backup.path);
        adopt(backup);
    } else {
        fault(mainReport + "; " + setAsideAndDescribe(backup) + "; starting with an empty store");
    }
    return true;
}

// The folder is synced before anything loaded is shown or saved over: an
// earlier run may have been killed between renaming its save into place and
// syncing the folder, so what this load found may not be on the disk yet; and
// a move aside that is not on the disk could be overtaken by the next save's
// rename over the main file, which would then replace the unusable file.
void PrefsStore::settleFolder(bool mainMovedAside) {
    const std::string folder = folderOf(path_);
    const std::error_code error = ops_.syncDirectory(folder);
    if (!error) return;
    std::string line = path_ + ": cannot sync the folder " + folder + " (" + error.message() +
                       "), so what was loaded may not outlast a power cut";
    if (mainMovedAside && mustKeep_.empty()) {
        mustKeep_ = path_;
        line += ", and the store will not save over the file it moved aside";
    }
    fault(line);
}

std::string PrefsStore::loadWithoutChanges() {
    using State = StoreFile::State;
    loaded_ = false;  // what was read this way is never saved over the file
    dirty_ = false;
    values_.clear();
    mainBytes_.reset();
    StoreFile file = readStoreFile(path_);
    if (file.state == State::Missing) file = readStoreFile(backupPath());  // where a load turns next
    if (file.state == State::Missing) return {};
    if (file.state != State::Usable) return file.path + ": " + file.problem;
    adopt(file);
    return {};
}

namespace {

// A number is the same number whichever type it was saved as: a float field
// that an older build saved as an int keeps its value, and so does a whole
// float under an int key. Any other type is not this key's value.
template <class T>
std::optional<T> asType(const PrefsStore::Value& stored) {
    if (const T* exact = std::get_if<T>(&stored)) return *exact;
    if constexpr (std::is_same_v<T, float>) {
        if (const int* whole = std::get_if<int>(&stored)) return static_cast<float>(*whole);
    }
    if constexpr (std::is_same_v<T, int>) {
        // 2^31 is exact as a float, INT_MAX is not.
        const float* f = std::get_if<float>(&stored);
        if (f && std::trunc(*f) == *f && *f >= -0x1p31f && *f < 0x1p31f) return static_cast<int>(*f);
    }
    return std::nullopt;
}

std::string describeValue(const PrefsStore::Value& stored) {
    return std::visit(
        [](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, int>) return "the int " + std::to_string(v);
            else if constexpr (std::is_same_v<V, float>) return "the float " + fmt::format("{}", v);
            else return "the string " + brief(json(v));
        },
        stored);
}

}  // namespace

template <class T>
PrefsStore::Found<T> PrefsStore::find(const std::string& key) const {
    const auto stored = values_.find(key);
    if (stored == values_.end()) return {};
    std::optional<T> value = asType<T>(stored->second);
    if (value) return {std::move(value), {}};
    return {std::nullopt, describeValue(stored->second)};
}

template PrefsStore::Found<int> PrefsStore::find<int>(const std::string&) const;
template PrefsStore::Found<float> PrefsStore::find<float>(const std::string&) const;
template PrefsStore::Found<std::string> PrefsStore::find<std::string>(const std::string&) const;

int PrefsStore::getInt(const std::string& key, int defaultValue) const { return find<int>(key).value.value_or(defaultValue); }
float PrefsStore::getFloat(const std::string& key, float defaultValue) const {
    return find<float>(key).value.value_or(defaultValue);
}
std::string PrefsStore::getString(const std::string& key, const std::string& defaultValue) const {
    return find<std::string>(key).value.value_or(defaultValue);
}

void PrefsStore::write(const std::string& key, Value value) {
    const std::string* text = std::get_if<std::string>(&value);
    if (!isValidUtf8(key) || (text && !isValidUtf8(*text))) {
        fault("preference store: refused to store " + brief(key) + ": keys and strings must be valid UTF-8");
        return;
    }
    values_.insert_or_assign(key, std::move(value));
    dirty_ = true;
}

void PrefsStore::setInt(const std::string& key, int v) { write(key, v); }
void PrefsStore::setFloat(const std::string& key, float v) { write(key, v); }
void PrefsStore::setString(const std::string& key, const std::string& v) { write(key, v); }

bool PrefsStore::hasKey(const std::string& key) const { return values_.contains(key); }

void PrefsStore::deleteKey(const std::string& key) {
    if (values_.erase(key) > 0) dirty_ = true;
}

void PrefsStore::deleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

// One line per key, so that the file reads like a table; the library does
// all the quoting and escaping.
std::string PrefsStore::encode() const {
    std::string text = "{\n  \"version\": " + std::to_string(kFormatVersion) + ",\n  \"values\": {";
    const char* separator = "\n    ";
    for (const auto& [key, value] : values_) {
        text += separator + json(key).dump() + ": ";
        text += std::visit([](const auto& v) { return entryText(v); }, value);
        separator = ",\n    ";
    }
    text += values_.empty() ? "}\n}\n" : "\n  }\n}\n";
    return text;
}

bool PrefsStore::failSave(const std::string& why) {
    fault(path_ + ": not saved: " + why);
    return false;
}

void PrefsStore::fault(const std::string& line) {
    logError(line);
    if (faultListener_ && faultsTold_.insert(line).second) faultListener_(line);
}

// A save first makes the backup a copy of the current main file, then puts
// the new store in place of the main file, each through replaceAtomically.
// With the main file at version k and the backup at k-1 (or missing), a crash
//   - before the backup's rename: main k, backup k-1;
//   - around the backup's rename: main k, backup k-1 or k, both complete
//     because the temporary file was synced before the rename;
//   - before the main rename: main k, backup k;
//   - around the main rename: main k or k+1, complete for the same reason,
//     and backup k.
// So the main file always holds a complete store, the last one saved or the
// one being saved, and the backup one at most a save older, for the day the
// main file is lost or spoilt. A stray temporary file is all a crash can add;
// the next save truncates it. A failure stops the save at its step: nothing
// after it is replaced, the temporary file is removed, the store stays dirty.
bool PrefsStore::save() {
    if (!loaded_) return failSave("the store was never loaded, and saving would replace the file unread");
    if (!mustKeep_.empty()) return failSave(mustKeep_ + " could not be moved aside for good and would be lost");
    const std::string bytes = encode();
    // A file the next start would refuse to read is no save.
    if (bytes.size() > kMaxFileBytes)
        return failSave("the store takes " + std::to_string(bytes.size()) + " bytes, more than the " +
                        std::to_string(kMaxFileBytes) + " a load reads");
    if (mainBytes_ == bytes) {
        dirty_ = false;
        return true;
    }
    if (std::string error = createFolder(ops_, folderOf(path_)); !error.empty()) return failSave(error);
    // Main contents unknown (first save, main missing or unusable at load, or
    // the last save failed in its main step): the backup keeps the complete
    // store it has, and the main file is still only ever replaced whole.
    if (mainBytes_) {
        if (std::string error = replaceAtomically(ops_, backupPath(), *mainBytes_); !error.empty()) return failSave(error);
    }
    if (std::string error = replaceAtomically(ops_, path_, bytes); !error.empty()) {
        mainBytes_.reset();  // the rename may or may not have happened
        return failSave(error);
    }
    mainBytes_ = bytes;
    dirty_ = false;
    return true;
}

json PrefsStore::toJson() const {
    json out = json::object();
    for (const auto& [key, value] : values_) {
        out[key] = std::visit(
            [](const auto& v) -> json {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>)
                    return shortestDouble(v);
                else
                    return v;
            },
            value);
    }
    return out;
}

}  // namespace engine
