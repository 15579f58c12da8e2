#pragma once
// The device's preference store: integers, floats and strings under string
// keys, kept in one JSON file that the store itself saves durably.
//
// File format (one line per key, keys sorted, so equal stores give equal
// files):
//
//   {
//     "version": 1,
//     "values": {
//       "coins": {"int": 400},
//       "currentXP": {"float": 3.0},
//       "lastScene": {"string": "HomeMenu"}
//     }
//   }
//
// Each value names its type, so an int 3 and a float 3.0 stay apart. A float
// is written as the shortest number that reads back to the same bits, except
// the non-finite ones, which JSON numbers cannot hold: "inf", "-inf" and
// "nan" (every NaN reads back as the quiet NaN).
//
// Beside "prefs.json" live "prefs.json.bak" (the previous complete store),
// the temporary files of a save in progress ("prefs.json.tmp",
// "prefs.json.bak.tmp") and unusable files that were moved aside
// ("prefs.json.corrupt-YYYYMMDD-HHMMSS", UTC).
//
// The store only ever replaces regular files. A link is written through: the
// new file is made beside the link's target and renamed over the target, so
// the link stays. A folder, a FIFO or a device under the store's name is
// never replaced; saves there fail and say why.
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <variant>

#include "engine/data/file_ops.h"

namespace engine {

class PrefsStore {
public:
    using Value = std::variant<int, float, std::string>;

    // Beyond any real store of this game by far; a bigger file is treated as
    // unusable instead of being parsed into memory.
    static constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;

    explicit PrefsStore(std::string path, FileOps& ops = realFileOps());

    // $XDG_DATA_HOME/sugar-tactics/prefs.json, else
    // ~/.local/share/sugar-tactics/prefs.json.
    static std::string defaultPath();

    // Reads the file once at start, and syncs its folder so that what it
    // found lasts before the game shows it. Never fails: whatever cannot be
    // used is reported in the debug log and the store carries on with what
    // it has.
    void load();

    // Reads the file as load() does but changes nothing on the disk: nothing
    // is moved aside or synced, and the store refuses to save afterwards.
    // Returns why the file a load would take its values from cannot be
    // used, or an empty string; a missing store (and no backup) loads empty.
    std::string loadWithoutChanges();

    // Told once of each distinct fault the store writes to the debug log (a
    // save that keeps failing is one fault), so that a run without a log
    // file can still say that progress is not being kept.
    using FaultListener = std::function<void(const std::string& line)>;
    void onFault(FaultListener listener) { faultListener_ = std::move(listener); }

    // What a typed read finds under a key: an int read as a float, or a whole
    // float in int range read as an int, is that number. No value when the
    // key is absent or holds something else, which `mismatch` then names
    // (`the string "500"`).
    template <class T>
    struct Found {
        std::optional<T> value;
        std::string mismatch;
    };
    template <class T>
    Found<T> find(const std::string& key) const;

    // A key that is absent or cannot be read as the type (see find) reads as
    // the default.
    int getInt(const std::string& key, int defaultValue = 0) const;
    float getFloat(const std::string& key, float defaultValue = 0) const;
    std::string getString(const std::string& key, const std::string& defaultValue = "") const;

    // Replaces the key whatever type it held. A key or string that is not
    // valid UTF-8 cannot go into the file: it is refused with an error line.
    void setInt(const std::string& key, int v);
    void setFloat(const std::string& key, float v);
    void setString(const std::string& key, const std::string& v);

    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    void deleteAll();

    // True while the store holds changes that are not known to be on disk.
    bool dirty() const { return dirty_; }

    // Writes the whole store now. False, with an error line in the log, on
    // any failure (a store larger than kMaxFileBytes included, which could
    // not be loaded again); the store then stays dirty and the previous file
    // stays.
    bool save();
    // What the engine calls at the end of every frame and at exit.
    // After a failed save it waits kRetryInterval calls before trying again,
    // so a full disk writes one error line a second, not one a frame.
    bool saveIfDirty() {
        if (!dirty_) return true;
        if (retryWait_ > 0) {
            --retryWait_;
            return false;
        }
        bool saved = save();
        retryWait_ = saved ? 0 : kRetryInterval;
        return saved;
    }
    static constexpr int kRetryInterval = 60;

    // {"key": value, ...} with ints as integers, floats as numbers and
    // strings as strings, for --dump-prefs.
    nlohmann::json toJson() const;

    const std::string& path() const { return path_; }

private:
    struct StoreFile;

    void write(const std::string& key, Value value);
    std::string backupPath() const { return path_ + ".bak"; }
    StoreFile readStoreFile(const std::string& file);
    void adopt(const StoreFile& file);
    // Loads the backup when the main file cannot be used; false when there
    // is neither (the first run).
    bool fallBack(const StoreFile& mainFile);
    void settleFolder(bool mainMovedAside);
    // One error-line part for a file that cannot be used; moves it aside
    // when its bytes might still matter to someone.
    std::string setAsideAndDescribe(const StoreFile& file);
    std::string moveAside(const std::string& file);
    std::string encode() const;
    bool failSave(const std::string& why);
    void fault(const std::string& line);

    std::string path_;
    FileOps& ops_;
    std::map<std::string, Value> values_;  // ordered: the file's key order
    bool loaded_ = false;
    int retryWait_ = 0;
    bool dirty_ = false;
    // What the main file is known to hold on disk: the source of the next
    // backup, and a save of identical bytes is skipped.
    std::optional<std::string> mainBytes_;
    // An unusable file that could not be moved aside for good; saving would
    // replace the only copy of it, so saves are refused while it is there.
    std::string mustKeep_;
    FaultListener faultListener_;
    std::set<std::string> faultsTold_;
};

}  // namespace engine
