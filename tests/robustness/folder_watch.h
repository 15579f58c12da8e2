#pragma once
// The changes to the files of one folder as they happen (inotify), so that a
// test can act in the middle of a save.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace robustness {

class FolderWatch {
public:
    struct Change {
        std::string name;
        uint32_t mask = 0;  // IN_CREATE, IN_MODIFY, IN_CLOSE_WRITE, IN_MOVED_TO, IN_DELETE
    };

    explicit FolderWatch(const std::filesystem::path& folder);
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // The next change, or none when nothing happens for `timeoutMs`.
    std::optional<Change> next(int timeoutMs);

private:
    int fd_ = -1;
    std::string buffer_;
    size_t offset_ = 0;
};

}  // namespace robustness
