/*
 * Reports which watched files changed by one of two routes, fixed in the constructor: an inotify
 * queue while inotify_ holds a descriptor, stored modification times while it is -1. A call to
 * watch sets the starting point, as folder watches or as time stamps. Each call to changed then
 * uses up what has gathered since, so that a change is told once.
 */
#include "engine/data/file_watch.h"

#include <algorithm>
#include <array>
#include <set>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#define ST_HAS_INOTIFY 1
#include <sys/inotify.h>
#include <unistd.h>
#endif

#include "engine/core/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// A file whose time cannot be read gets the smallest time, so its removal and its return both show
// as changes, while one that stays missing compares equal and is not reported again.
fs::file_time_type stampOf(const std::string& file) {
    std::error_code ec;
    const fs::file_time_type stamp = fs::last_write_time(file, ec);
    return ec ? fs::file_time_type::min() : stamp;
}

#ifdef ST_HAS_INOTIFY
// What an editor's save can look like: a write in place, a new file renamed
// over the old one, or a removal (the file is gone: its scene cannot reload).
constexpr uint32_t kSaveEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE;
#endif

}  // namespace

FileWatch::FileWatch(FileWatchMethod method) {
#ifdef ST_HAS_INOTIFY
    if (method == FileWatchMethod::Kernel) {
        inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (inotify_ < 0) logError("cannot watch files through inotify; comparing their times instead");
    }
#else
    (void)method;
#endif
}

FileWatch::~FileWatch() {
#ifdef ST_HAS_INOTIFY
    if (inotify_ >= 0) close(inotify_);
#endif
}

void FileWatch::watch(const std::vector<std::string>& files) {
    files_ = files;
    stamps_.clear();
    if (inotify_ >= 0) {
        watchFolders();
        return;
    }
    for (const std::string& file : files) stamps_[file] = stampOf(file);
}

std::vector<std::string> FileWatch::changed() { return inotify_ >= 0 ? changedByKernel() : changedByTimes(); }

std::vector<std::string> FileWatch::changedByTimes() {
    std::vector<std::string> found;
    for (auto& [file, stamp] : stamps_) {
        const fs::file_time_type now = stampOf(file);
        // Any difference counts, not just a later time, so putting back an older copy is reported
        // too.
        if (now == stamp) continue;
        stamp = now;
        found.push_back(file);
    }
    return found;
}

#ifdef ST_HAS_INOTIFY

void FileWatch::watchFolders() {
    for (const auto& [descriptor, folder] : folders_) inotify_rm_watch(inotify_, descriptor);
    folders_.clear();
    std::set<std::string> folders;
    for (const std::string& file : files_) folders.insert(fs::path(file).parent_path().string());
    for (const std::string& folder : folders) {
        const int descriptor = inotify_add_watch(inotify_, folder.c_str(), kSaveEvents);
        if (descriptor < 0)
            logError("cannot watch the folder " + folder);
        else
            folders_[descriptor] = folder;
    }
}

std::vector<std::string> FileWatch::changedByKernel() {
    std::vector<std::string> found;
    alignas(inotify_event) std::array<char, 4096> buffer;
    // The descriptor is non-blocking: read returns -1 once the queue is empty, which ends the
    // loop.
    for (ssize_t size; (size = read(inotify_, buffer.data(), buffer.size())) > 0;) {
        for (ssize_t at = 0; at < size;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
            // A record is the header plus len bytes of name. Stepping past it before the checks
            // below keeps a skipped event from being read forever.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            const auto folder = folders_.find(event->wd);
            // Events left over from a folder no longer watched find no entry here.
            if (folder == folders_.end() || event->len == 0) continue;
            // Folder /a and event name b.json give /a/b.json, which must equal the watched path
            // character for character.
            const std::string file = (fs::path(folder->second) / event->name).string();
            if (std::find(files_.begin(), files_.end(), file) != files_.end() &&
                std::find(found.begin(), found.end(), file) == found.end())
                found.push_back(file);
        }
    }
    return found;
}

#else

// Never called: without inotify the times are always compared.
void FileWatch::watchFolders() {}
std::vector<std::string> FileWatch::changedByKernel() { return changedByTimes(); }

#endif

}  // namespace engine
