#pragma once
// The few file operations the preference store is built on, behind an
// interface so that tests can make any single one of them fail (a full disk,
// a failed fsync or rename, a crash that loses unsynced data) on real files.
// Every call reports success as an empty error code, else the errno.
#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

struct FileRead {
    std::error_code error;
    std::string bytes;
};

// What a name is, links not followed.
enum class FileKind { Missing, Regular, Folder, Link, Fifo, Device, Socket, Unknown };

struct PathEntry {
    FileKind kind = FileKind::Missing;
    std::string linkTarget;  // a Link's target, as written in the link
    std::error_code error;   // why an Unknown could not be looked at
};

class FileOps {
public:
    virtual ~FileOps() = default;

    // The whole of a regular file. Errors: ENOENT when missing, EISDIR for a
    // folder, EINVAL for any other non-regular file (a FIFO would block),
    // EFBIG when it holds more than `maxBytes` (nothing is read then).
    virtual FileRead readFile(const std::string& path, std::size_t maxBytes) = 0;
    // Like `mkdir -p`; a folder that already exists is no error.
    virtual std::error_code createDirectories(const std::string& dir) = 0;
    // Creates or truncates the regular file `path` for writing; `fd` is set
    // on success. Anything else under that name (a FIFO, a link) is an error.
    virtual std::error_code openForWrite(const std::string& path, int& fd) = 0;
    // All of `bytes`, however many system calls it takes.
    virtual std::error_code write(int fd, std::string_view bytes) = 0;
    virtual std::error_code sync(int fd) = 0;
    virtual std::error_code close(int fd) = 0;
    // Atomically replaces `to`, as rename(2) does.
    virtual std::error_code rename(const std::string& from, const std::string& to) = 0;
    // Makes the renames inside `dir` survive a crash.
    virtual std::error_code syncDirectory(const std::string& dir) = 0;
    virtual std::error_code remove(const std::string& path) = 0;
    // True when anything (file, folder, broken link) has this name.
    virtual bool exists(const std::string& path) = 0;
    virtual PathEntry lookUp(const std::string& path) = 0;
};

// POSIX calls on the real file system.
FileOps& realFileOps();

}  // namespace engine
