/*
 * Records the file operations done in a real folder and replays them in memory to work out what a
 * crash could leave there. The Recorder carries out each call and appends the successful changes
 * to the simulator's list; viewAfter and crashStatesAfter feed the first operations of that list
 * to a Model built from the start image. The Model keeps what a program sees apart from what is
 * synced, and combines the subsets of unsynced folder changes with the possible contents of
 * unsynced files. The start image is taken in the constructor, so the simulator must exist before
 * the operations it is to record.
 */
#include "support/crash_simulator.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace testing_support {

namespace fs = std::filesystem;
using Kind = FileOperation::Kind;

std::string describe(const FileOperation& op) {
    switch (op.kind) {
    case Kind::MakeFolder: return "make folder " + op.path;
    case Kind::Create: return "create " + op.path;
    case Kind::Write: return "write " + std::to_string(op.bytes.size()) + " bytes to " + op.path;
    case Kind::SyncFile: return "sync " + op.path;
    case Kind::Close: return "close " + op.path;
    case Kind::Rename: return "rename " + op.path + " over " + op.to;
    case Kind::Remove: return "remove " + op.path;
    // The root has the empty path, which would print as nothing, so it is shown as a dot.
    case Kind::SyncFolder: return "sync folder " + (op.path.empty() ? std::string(".") : op.path);
    }
    return "?";
}

namespace {

std::error_code ioError() { return std::make_error_code(std::errc::io_error); }

// What syncDirectory would report, without the sync.
std::error_code openFolder(const std::string& dir) {
    // O_DIRECTORY makes the open fail on a plain file as well as on a missing path, so a wrong
    // folder is still reported although nothing is synced.
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return {errno, std::generic_category()};
    ::close(fd);
    return {};
}

// One change to a folder's names: each name now leads to a node, or to none.
struct FolderChange {
    std::string how;
    // The names of one change happen or are lost together. Renaming a.tmp over a is a single
    // change with two entries: a leads to the node, a.tmp to none.
    std::vector<std::pair<std::string, std::optional<int>>> names;
};

// A node is known by its index in the model, not by its path, so a file keeps its bytes when its
// name changes. Files use the two strings, folders the name maps and the list of changes.
struct Node {
    bool folder = false;
    std::string synced{}, written{};                    // a file's bytes: on the disk, as written
    std::map<std::string, int> syncedNames{}, names{};  // a folder's names: on the disk, as seen
    std::vector<FolderChange> unsynced{};               // a folder's changes since its last sync
};

// "a/b/c.json" gives "a/b" and "c.json"; "c.json" gives an empty folder, which stands for the
// root.
std::pair<std::string, std::string> splitLast(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {"", path};
    return {path.substr(0, slash), path.substr(slash + 1)};
}

std::string joined(const std::string& folder, const std::string& name) { return folder.empty() ? name : folder + "/" + name; }

// The bytes an unsynced file may be found with, each with how.
std::vector<std::pair<std::string, std::string>> fatesOf(const Node& file) {
    const std::string& w = file.written;
    // Where the last block starts. With blocks of B bytes, a file of B+1 bytes and one of 2B both
    // give B: the minus one makes an exact multiple lose its whole last block instead of nothing.
    // An empty file is handled apart because 0 - 1 would wrap round.
    const size_t lastBlock = w.empty() ? 0 : (w.size() - 1) / CrashSimulator::kBlockBytes * CrashSimulator::kBlockBytes;
    const std::vector<std::pair<std::string, std::string>> all{
        {"unsynced data lost", file.synced},
        {"kept", w},
        {"last block cut off", w.substr(0, lastBlock)},
        {"last block zeros", w.substr(0, lastBlock) + std::string(w.size() - lastBlock, '\0')},
    };
    // Equal contents are kept once, under the first description. A new file holding "abc", less
    // than a block, has three fates and not four: losing the data and cutting off the last block
    // both leave it empty.
    std::vector<std::pair<std::string, std::string>> fates;
    for (const auto& fate : all) {
        bool seen = false;
        for (const auto& f : fates) seen = seen || f.second == fate.second;
        if (!seen) fates.push_back(fate);
    }
    return fates;
}

// The files and folders of the simulation, replayed one operation at a time.
class Model {
public:
    // Node 0 is the root, and all the start image holds counts as synced. Each entry looks up its
    // parent among the nodes already added, so a folder must come before its contents, as it does
    // in path order: "a" sorts before "a/b".
    explicit Model(const FolderImage& start) {
        nodes_.push_back(Node{.folder = true});
        for (const auto& [path, bytes] : start) {
            const auto [folder, name] = splitLast(path);
            const int id = add(!bytes);
            if (bytes) nodes_[id].synced = nodes_[id].written = *bytes;
            // Taken after add, which may move the vector's elements and leave an earlier reference
            // dangling.
            Node& parent = nodes_[find(folder)];
            parent.names[name] = parent.syncedNames[name] = id;
        }
    }

    // The index is the operation's place in the recorded list. Writes and syncs name their file by
    // the index of its Create, so operations must be applied in order from the first.
    void apply(const FileOperation& op, size_t index) {
        switch (op.kind) {
        case Kind::MakeFolder: link(op.path, add(true), "make folder "); break;
        case Kind::Create: opened_[index] = create(op.path); break;
        // Found through the Create and not by path, so bytes written after a rename still reach
        // the right file. Each write adds to the end.
        case Kind::Write: nodes_[opened_.at(op.file)].written += op.bytes; break;
        // Makes the bytes last, but not the file's name: that waits for a sync of its folder.
        case Kind::SyncFile: nodes_[opened_.at(op.file)].synced = nodes_[opened_.at(op.file)].written; break;
        case Kind::Close: break;
        case Kind::Rename: rename(op.path, op.to); break;
        case Kind::Remove: {
            const auto [folder, name] = splitLast(op.path);
            // Only the name goes. The node stays, because a crash that loses the removal brings
            // the file back.
            change(find(folder), {"remove " + op.path, {{name, std::nullopt}}});
            break;
        }
        case Kind::SyncFolder: {
            Node& folder = nodes_[find(op.path)];
            // Settles this folder's names alone. The bytes of its files and the names in its
            // subfolders keep their own state.
            folder.syncedNames = folder.names;
            folder.unsynced.clear();
            break;
        }
        }
    }

    // What a running program sees: current names and written bytes, synced or not.
    FolderImage view() const {
        FolderImage image;
        walk(0, "", [this](int id) -> const std::map<std::string, int>& { return nodes_[id].names; },
             [&](const std::string& path, int id) { image[path] = nodes_[id].folder ? std::nullopt : std::optional(nodes_[id].written); });
        return image;
    }

    std::vector<CrashState> crashStates() const {
        std::vector<int> changed;
        size_t changes = 0;
        for (size_t id = 0; id < nodes_.size(); ++id)
            if (!nodes_[id].unsynced.empty()) {
                changed.push_back(static_cast<int>(id));
                changes += nodes_[id].unsynced.size();
            }
        // Each change may stay or be lost, so 16 of them already make 65536 subsets, each
        // multiplied by the fates of its files.
        if (changes > 16) throw std::logic_error("too many unsynced folder changes to try every subset");
        // Keyed by contents, so that different ways to the same result count as one state.
        std::map<FolderImage, std::string> states;
        // Bit b of kept says whether change b stays, counted through the changed folders in order.
        // Three changes give 0 to 7; none gives one pass with nothing to choose.
        for (uint32_t kept = 0; kept < (1u << changes); ++kept) addStates(changed, kept, states);
        std::vector<CrashState> result;
        for (auto& [files, how] : states) result.push_back({how, files});
        return result;
    }

private:
    int add(bool folder) {
        nodes_.push_back(Node{.folder = folder});
        return static_cast<int>(nodes_.size() - 1);
    }

    // Follows the names as seen, one part at a time: "a/b" looks up "a" in the root, then "b" in
    // that folder. The empty path is the root. A missing name throws, since it means that the
    // record and the model disagree.
    int find(const std::string& path) const {
        int id = 0;
        for (size_t from = 0; !path.empty() && from <= path.size();) {
            const size_t slash = std::min(path.find('/', from), path.size());
            const auto found = nodes_[id].names.find(path.substr(from, slash - from));
            if (found == nodes_[id].names.end()) throw std::logic_error("the simulation has no " + path);
            id = found->second;
            from = slash + 1;
        }
        return id;
    }

    // The names change at once for the running program, while the same change waits in unsynced
    // until the folder is synced.
    void change(int folder, FolderChange c) {
        for (const auto& [name, node] : c.names) {
            if (node)
                nodes_[folder].names[name] = *node;
            else
                nodes_[folder].names.erase(name);
        }
        nodes_[folder].unsynced.push_back(std::move(c));
    }

    void link(const std::string& path, int id, const std::string& how) {
        const auto [folder, name] = splitLast(path);
        change(find(folder), {how + path, {{name, id}}});
    }

    int create(const std::string& path) {
        const auto [folder, name] = splitLast(path);
        const Node& parent = nodes_[find(folder)];
        // An existing file keeps its node and its synced bytes, so a crash may bring the old
        // contents back. Its name is there already, so no folder change is recorded.
        if (const auto existing = parent.names.find(name); existing != parent.names.end()) {
            nodes_[existing->second].written.clear();  // truncated, and that too is unsynced
            return existing->second;
        }
        // parent must not be used after this, since add may move the nodes.
        const int id = add(false);
        link(path, id, "create ");
        return id;
    }

    void rename(const std::string& from, const std::string& to) {
        const auto [fromFolder, fromName] = splitLast(from);
        const auto [toFolder, toName] = splitLast(to);
        // Across folders the two names would belong to separate changes, synced apart, and could
        // no longer stand or fall as one.
        if (fromFolder != toFolder) throw std::logic_error("renames across folders are not simulated: " + from + " to " + to);
        const int folder = find(fromFolder);
        change(folder, {"rename " + from + " over " + to, {{toName, nodes_[folder].names.at(fromName)}, {fromName, std::nullopt}}});
    }

    // namesOf chooses which names to follow, the seen ones or those of a crash. A folder is
    // visited before its contents.
    template <class NamesOf, class Visit>
    void walk(int id, const std::string& path, const NamesOf& namesOf, const Visit& visit) const {
        for (const auto& [name, child] : namesOf(id)) {
            const std::string childPath = joined(path, name);
            visit(childPath, child);
            if (nodes_[child].folder) walk(child, childPath, namesOf, visit);
        }
    }

    // The states of one choice of the unsynced folder changes that stay (a
    // bit each), with every fate of the unsynced files they leave in reach.
    void addStates(const std::vector<int>& changed, uint32_t kept, std::map<FolderImage, std::string>& states) const {
        std::map<int, std::map<std::string, int>> names;
        std::string how;
        int bit = 0;
        for (int id : changed) {
            // Starts from a copy of the names on the disk, on which the changes that stay are
            // replayed in order.
            std::map<std::string, int>& folder = names[id] = nodes_[id].syncedNames;
            for (const FolderChange& c : nodes_[id].unsynced) {
                // The bit moves on for lost changes too, so each keeps its own: kept = 5, binary
                // 101, keeps the first and third and loses the second. A rename can stay while the
                // create before it is lost, as it holds the node itself and looks up no old name.
                const bool stays = kept & (1u << bit++);
                how += c.how + (stays ? ": happened; " : ": lost; ");
                if (!stays) continue;
                for (const auto& [name, node] : c.names) {
                    if (node)
                        folder[name] = *node;
                    else
                        folder.erase(name);
                }
            }
        }
        // Folders without pending changes have no entry in names and use their synced ones.
        const auto namesOf = [&](int id) -> const std::map<std::string, int>& {
            const auto found = names.find(id);
            return found != names.end() ? found->second : nodes_[id].syncedNames;
        };
        FolderImage image;
        std::vector<std::pair<std::string, int>> unsyncedFiles;
        // Only files whose names survive are visited, so an unreachable file adds no fates.
        walk(0, "", namesOf, [&](const std::string& path, int id) {
            const Node& node = nodes_[id];
            image[path] = node.folder ? std::nullopt : std::optional(node.synced);
            if (!node.folder && node.written != node.synced) unsyncedFiles.emplace_back(path, id);
        });
        addFates(unsyncedFiles, 0, image, how, states);
    }

    // Goes through the files one by one and tries each fate with each fate of the rest: files with
    // 4 and 3 fates make 12 images. The one image is reused without being restored, because each
    // file's bytes are set again before an image is stored.
    void addFates(const std::vector<std::pair<std::string, int>>& files, size_t next, FolderImage& image,
                  const std::string& how, std::map<FolderImage, std::string>& states) const {
        if (next == files.size()) {
            // emplace leaves an existing entry alone, so the first description found for a state
            // stays.
            states.emplace(image, how.empty() ? "everything synced" : how);
            return;
        }
        const auto& [path, id] = files[next];
        for (const auto& [fate, bytes] : fatesOf(nodes_[id])) {
            image[path] = bytes;
            addFates(files, next + 1, image, how + path + ": " + fate + "; ", states);
        }
    }

    // Nodes are only ever added, which keeps the indexes in the name maps valid. A vector may
    // still move them, so references do not outlast an add.
    std::vector<Node> nodes_;
    std::map<size_t, int> opened_;  // index of a Create -> its file
};

// Paths are relative to the root with forward slashes, the form the Recorder uses as well. A
// folder has no bytes, which sets it apart from an empty file.
FolderImage imageOf(const fs::path& root) {
    FolderImage image;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const std::string path = entry.path().lexically_relative(root).generic_string();
        if (entry.is_directory()) {
            image[path] = std::nullopt;
        } else {
            std::ifstream in(entry.path(), std::ios::binary);
            image[path] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    return image;
}

// For tests that need the real files but not their durability: both syncs succeed without waiting
// for the disk, though syncing a folder that cannot be opened still fails.
class UnsyncedFileOps final : public engine::FileOps {
public:
    engine::FileRead readFile(const std::string& path, std::size_t maxBytes) override { return real().readFile(path, maxBytes); }
    std::error_code createDirectories(const std::string& dir) override { return real().createDirectories(dir); }
    std::error_code openForWrite(const std::string& path, int& fd) override { return real().openForWrite(path, fd); }
    std::error_code write(int fd, std::string_view bytes) override { return real().write(fd, bytes); }
    std::error_code sync(int) override { return {}; }
    std::error_code close(int fd) override { return real().close(fd); }
    std::error_code rename(const std::string& from, const std::string& to) override { return real().rename(from, to); }
    std::error_code syncDirectory(const std::string& dir) override { return openFolder(dir); }
    std::error_code remove(const std::string& path) override { return real().remove(path); }
    bool exists(const std::string& path) override { return real().exists(path); }
    engine::PathEntry lookUp(const std::string& path) override { return real().lookUp(path); }

private:
    static engine::FileOps& real() { return engine::realFileOps(); }
};

}  // namespace

// Does each operation on the real files and records the ones that change
// them. The syncs are recorded, not done: what they make last is the
// simulation's business, and the tests need not wait on the disk.
class CrashSimulator::Recorder final : public engine::FileOps {
public:
    explicit Recorder(CrashSimulator& sim) : sim_(sim) {}

    engine::FileRead readFile(const std::string& path, std::size_t maxBytes) override {
        if (dead()) return {ioError(), {}};
        return real().readFile(path, maxBytes);
    }

    std::error_code createDirectories(const std::string& dir) override {
        if (dead()) return ioError();
        // The missing levels are collected before the call, as afterwards they look like the old
        // ones. Each goes to the front, so that "a" is recorded before "a/b" and the model finds
        // the parent when it links the child.
        std::vector<fs::path> made;
        for (fs::path level = dir; !level.empty() && !real().exists(level.string()); level = level.parent_path())
            made.insert(made.begin(), level);
        std::error_code error = real().createDirectories(dir);
        if (!error)
            for (const fs::path& level : made) record({.kind = Kind::MakeFolder, .path = relative(level.string())});
        return error;
    }

    std::error_code openForWrite(const std::string& path, int& fd) override {
        if (dead()) return ioError();
        // Worked out before the file is touched, so a path outside the root throws without
        // changing the disk.
        const std::string name = relative(path);
        std::error_code error = real().openForWrite(path, fd);
        if (!error) {
            // The size is the index the Create is about to get, so this must stand before record.
            // A descriptor number used again simply takes its new file.
            opened_[fd] = sim_.operations_.size();
            record({.kind = Kind::Create, .path = name});
        }
        return error;
    }

    std::error_code write(int fd, std::string_view bytes) override {
        if (dead()) return ioError();
        std::error_code error = real().write(fd, bytes);
        if (!error) record(onFile(fd, Kind::Write, std::string(bytes)));
        return error;
    }

    std::error_code sync(int fd) override {
        if (dead()) return ioError();
        // A pretended sync reports success but leaves no record, so the model goes on treating the
        // data as unsynced.
        if (!sim_.pretended_.contains(Kind::SyncFile)) record(onFile(fd, Kind::SyncFile));
        return {};
    }

    std::error_code close(int fd) override {
        // A killed program's files are closed too, by the kernel.
        const bool alive = !dead();
        std::error_code error = real().close(fd);
        if (alive && !error) record(onFile(fd, Kind::Close));
        opened_.erase(fd);
        // alive was read before record, which may use up the last operation before the kill: that
        // close still reports its own result. Later ones release the descriptor but return an
        // error.
        return alive ? error : ioError();
    }

    std::error_code rename(const std::string& from, const std::string& to) override {
        if (dead()) return ioError();
        const FileOperation op{.kind = Kind::Rename, .path = relative(from), .to = relative(to)};
        std::error_code error = real().rename(from, to);
        if (!error) record(op);
        return error;
    }

    std::error_code syncDirectory(const std::string& dir) override {
        if (dead()) return ioError();
        const std::string name = relative(dir);
        std::error_code error = openFolder(dir);
        if (!error && !sim_.pretended_.contains(Kind::SyncFolder)) record({.kind = Kind::SyncFolder, .path = name});
        return error;
    }

    std::error_code remove(const std::string& path) override {
        if (dead()) return ioError();
        const std::string name = relative(path);
        std::error_code error = real().remove(path);
        if (!error) record({.kind = Kind::Remove, .path = name});
        return error;
    }

    // exists and lookUp go on answering from the real files after the kill; the other calls then
    // return an error.
    bool exists(const std::string& path) override { return real().exists(path); }
    engine::PathEntry lookUp(const std::string& path) override { return real().lookUp(path); }

private:
    static engine::FileOps& real() { return engine::realFileOps(); }

    // An unset counter is not equal to zero, so nothing is dead until killAfter is called.
    bool dead() const { return sim_.killIn_ == 0u; }

    // With the root /tmp/x, "/tmp/x/a/../b.json" becomes "b.json", the root itself becomes empty
    // as Model::find expects, and "/tmp/y" throws because its relative form begins with "..". The
    // work is on the text of the path, so symbolic links are not followed.
    std::string relative(const std::string& path) const {
        const fs::path normal = fs::absolute(path).lexically_normal();
        const fs::path inside = normal.lexically_relative(sim_.root_);
        if (inside.empty() || *inside.begin() == "..") throw std::logic_error(path + " is outside the simulated folder");
        return inside == "." ? "" : inside.generic_string();
    }

    // The path is the one the file was created under, even after a rename; the model goes by the
    // index. A descriptor that was not opened through this recorder throws.
    FileOperation onFile(int fd, Kind kind, std::string bytes = {}) const {
        const size_t file = opened_.at(fd);
        return {.kind = kind, .path = sim_.operations_[file].path, .bytes = std::move(bytes), .file = file};
    }

    void record(FileOperation op) {
        sim_.operations_.push_back(std::move(op));
        // Only recorded operations count towards the kill: reads, failed calls and pretended syncs
        // do not.
        if (sim_.killIn_) --*sim_.killIn_;
    }

    CrashSimulator& sim_;
    std::map<int, size_t> opened_;  // descriptor -> index of its Create
};

CrashSimulator::CrashSimulator(fs::path root)
    : root_(fs::absolute(root).lexically_normal()), start_(imageOf(root_)), recorder_(std::make_unique<Recorder>(*this)) {}

// Defined here because the unique_ptr needs the complete Recorder to delete it, and the class is
// complete only in this file.
CrashSimulator::~CrashSimulator() = default;

engine::FileOps& CrashSimulator::ops() { return *recorder_; }

void CrashSimulator::pretendDone(std::set<Kind> kinds) {
    // Checked before the set is stored, so a bad kind leaves the old choice in place. Leaving out
    // anything but a sync would make the record differ from the real files.
    for (Kind kind : kinds)
        if (kind != Kind::SyncFile && kind != Kind::SyncFolder) throw std::logic_error("only syncs can be left out");
    pretended_ = std::move(kinds);
}

// Counts from this call, not from the start of the record. Zero kills at once.
void CrashSimulator::killAfter(size_t count) { killIn_ = count; }

void CrashSimulator::revive() { killIn_.reset(); }

// Replays from the start image each time, so calls do not affect each other. count must not exceed
// the number of recorded operations; zero gives the start image.
FolderImage CrashSimulator::viewAfter(size_t count) const {
    Model model(start_);
    for (size_t i = 0; i < count; ++i) model.apply(operations_[i], i);
    return model.view();
}

// The states possible if the crash comes after the first count operations and before the next. It
// throws when too many folder changes are pending there.
std::vector<CrashState> CrashSimulator::crashStatesAfter(size_t count) const {
    Model model(start_);
    for (size_t i = 0; i < count; ++i) model.apply(operations_[i], i);
    return model.crashStates();
}

// Adds to what the target holds and removes nothing, so only an empty target ends up equal to the
// image.
void CrashSimulator::materialise(const FolderImage& image, const fs::path& into) {
    for (const auto& [path, bytes] : image) {
        const fs::path target = into / path;
        if (!bytes) {
            fs::create_directories(target);
            continue;
        }
        // Makes the parent for each file, so the result does not depend on folders coming first.
        fs::create_directories(target.parent_path());
        std::ofstream(target, std::ios::binary) << *bytes;
    }
}

engine::FileOps& unsyncedFileOps() {
    // One shared object, built on first use. It holds no state, so tests cannot disturb each other
    // through it.
    static UnsyncedFileOps ops;
    return ops;
}

}  // namespace testing_support
