#pragma once
// What a power cut may leave of the files of one folder: the simulator hands
// out a file layer that does every operation on the real files and records
// each one that changes them; then, for a crash right after any recorded
// operation, it builds every state the disk may be found in at the next start.
//
// A SIGKILL keeps the kernel's page cache, so the real files after it are
// what the next start reads. A power cut keeps only what was synced:
//   - data written to a file since its last fsync is dropped, kept, or kept
//     with its last block torn (cut off, or zeros);
//   - each change to a folder since its last fsync (a file created, renamed
//     or removed, a folder made) may or may not have happened, each on its
//     own, in the order they were made; a rename stays one change, so it
//     happens whole or not at all;
//   - synced data and synced folder changes always stay.
// Nothing is assumed of a file system's own ordering (ext4's journal keeps
// more), so a sequence that passes here relies on fsync alone.
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/data/file_ops.h"

namespace testing_support {

// The files below a folder: relative path -> bytes, or nullopt for a folder.
using FolderImage = std::map<std::string, std::optional<std::string>>;

struct FileOperation {
    enum class Kind { MakeFolder, Create, Write, SyncFile, Close, Rename, Remove, SyncFolder };
    Kind kind = Kind::Create;
    std::string path{};   // relative to the folder; for Write, SyncFile, Close the file as it was opened
    std::string to{};     // Rename
    std::string bytes{};  // Write
    size_t file = 0;      // Write, SyncFile, Close: the index of the Create that opened the file
};

std::string describe(const FileOperation& op);

// One state a power cut may leave: how it came about, and the files.
struct CrashState {
    std::string how;
    FolderImage files;
};

class CrashSimulator {
public:
    // The torn last block of an unsynced file: a device sector.
    static constexpr size_t kBlockBytes = 512;

    // The files below `root` as they are now count as synced.
    explicit CrashSimulator(std::filesystem::path root);
    ~CrashSimulator();
    CrashSimulator(const CrashSimulator&) = delete;
    CrashSimulator& operator=(const CrashSimulator&) = delete;

    // The layer to give the code under test; paths outside the root are refused.
    engine::FileOps& ops();

    // Makes the layer report these syncs (SyncFile, SyncFolder) done without
    // recording them: how a sequence that lacks them behaves.
    void pretendDone(std::set<FileOperation::Kind> kinds);
    // Like a SIGKILL after `count` more recorded operations: from then on
    // every operation fails and changes nothing, until revive() (the next start).
    void killAfter(size_t count);
    void revive();

    const std::vector<FileOperation>& operations() const { return operations_; }
    // Where a program reporting something is: what was recorded so far.
    size_t mark() const { return operations_.size(); }

    // The files as a program sees them after the first `count` operations.
    FolderImage viewAfter(size_t count) const;
    // Every different state a power cut right after the first `count`
    // operations may leave.
    std::vector<CrashState> crashStatesAfter(size_t count) const;

    // Writes `image` into the empty folder `into`.
    static void materialise(const FolderImage& image, const std::filesystem::path& into);

private:
    class Recorder;
    friend class Recorder;

    std::filesystem::path root_;
    FolderImage start_;
    std::vector<FileOperation> operations_;
    std::set<FileOperation::Kind> pretended_;
    std::optional<size_t> killIn_;
    std::unique_ptr<Recorder> recorder_;
};

// A file layer over the real files for checking a crash state: nothing done
// through it has to last, so it syncs nothing and the checks do not wait on
// the disk.
engine::FileOps& unsyncedFileOps();

}  // namespace testing_support
