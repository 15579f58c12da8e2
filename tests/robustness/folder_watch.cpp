/*
 * Turns inotify's events for one folder into single changes. One read may bring several events,
 * which wait in a buffer and are handed out one per call; the kernel is asked again only when the
 * buffer is used up.
 */
#include "robustness/folder_watch.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace robustness {

FolderWatch::FolderWatch(const std::filesystem::path& folder) {
    fd_ = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    const uint32_t mask = IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE;
    if (fd_ < 0 || ::inotify_add_watch(fd_, folder.c_str(), mask) < 0)
        throw std::runtime_error("cannot watch " + folder.string());
}

FolderWatch::~FolderWatch() { ::close(fd_); }

std::optional<FolderWatch::Change> FolderWatch::next(int timeoutMs) {
    if (offset_ >= buffer_.size()) {
        pollfd ready{fd_, POLLIN, 0};
        if (::poll(&ready, 1, timeoutMs) <= 0) return std::nullopt;
        buffer_.resize(64 * 1024);
        const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
        buffer_.resize(n > 0 ? static_cast<size_t>(n) : 0);
        offset_ = 0;
        if (buffer_.empty()) return std::nullopt;
    }
    inotify_event header;
    std::memcpy(&header, buffer_.data() + offset_, sizeof header);
    // The name is padded with null bytes up to `header.len`: the string stops at the first, but
    // the offset must pass them all.
    const char* name = buffer_.data() + offset_ + sizeof header;
    offset_ += sizeof header + header.len;
    return Change{header.len ? std::string(name) : std::string(), header.mask};
}

}  // namespace robustness
