/*
 * Carries out file operations with POSIX calls and hands their failures back as std::error_code.
 * Reading is a single call that opens, checks, reads and closes. Writing is split into
 * openForWrite, write, sync and close, with the caller holding the descriptor in between; rename
 * and syncDirectory can then put the finished file in place and make its new name last. The class
 * keeps no state, so one shared instance serves its callers.
 */
#include "engine/data/file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {
namespace {

// errno must be read before another call can change it, so this belongs straight after the call
// that failed.
std::error_code lastError() { return {errno, std::generic_category()}; }

std::error_code checkedCall(int result) { return result == 0 ? std::error_code() : lastError(); }

FileKind kindOf(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::Regular;
    if (S_ISDIR(mode)) return FileKind::Folder;
    if (S_ISLNK(mode)) return FileKind::Link;
    if (S_ISFIFO(mode)) return FileKind::Fifo;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::Device;
    if (S_ISSOCK(mode)) return FileKind::Socket;
    return FileKind::Unknown;
}

std::string linkTargetOf(const std::string& path, std::error_code& error) {
    std::string target(PATH_MAX, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n < 0) error = lastError();
    target.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
    return target;
}

// `size` is only a first guess from fstat. A full buffer grows by 4096 and reading goes on until
// read returns 0: a 10-byte file fills its 10 bytes, grows to 4106, meets the end and shrinks back
// to 10.
std::error_code readAll(int fd, std::size_t size, std::size_t maxBytes, std::string& bytes) {
    bytes.resize(size);
    std::size_t done = 0;
    for (;;) {
        if (done == bytes.size()) {
            // The file may have grown since fstat; keep reading, within the limit.
            if (bytes.size() > maxBytes) return std::make_error_code(std::errc::file_too_large);
            bytes.resize(bytes.size() + 4096);
        }
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return lastError();
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    // The last growth can take in more than maxBytes before the check in the loop sees it, so the
    // total is tested once more.
    if (done > maxBytes) return std::make_error_code(std::errc::file_too_large);
    return {};
}

class RealFileOps final : public FileOps {
public:
    FileRead readFile(const std::string& path, std::size_t maxBytes) override {
        FileRead result;
        // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the checks below then
        // refuse it.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            result.error = lastError();
            return result;
        }
        struct stat info {};
        // Asks the open descriptor, not the path, so the file checked is the one read even if the
        // path is replaced meanwhile.
        if (::fstat(fd, &info) != 0)
            result.error = lastError();
        else if (S_ISDIR(info.st_mode))
            result.error = std::make_error_code(std::errc::is_a_directory);
        else if (!S_ISREG(info.st_mode))
            result.error = std::make_error_code(std::errc::invalid_argument);
        else if (static_cast<std::size_t>(info.st_size) > maxBytes)
            result.error = std::make_error_code(std::errc::file_too_large);
        else
            result.error = readAll(fd, static_cast<std::size_t>(info.st_size), maxBytes, result.bytes);
        ::close(fd);
        // A failed read may have left part of the file in the buffer.
        if (result.error) result.bytes.clear();
        return result;
    }

    std::error_code createDirectories(const std::string& dir) override {
        std::error_code error;
        std::filesystem::create_directories(dir, error);
        return error;
    }

    // An existing file is emptied on opening. On success the caller owns `fd` and must pass it to
    // close; on failure it is -1.
    std::error_code openForWrite(const std::string& path, int& fd) override {
        // A FIFO in the way fails at once (ENXIO) instead of waiting for a
        // reader, and a link there (ELOOP) is not written through.
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
        return fd < 0 ? lastError() : std::error_code();
    }

    std::error_code write(int fd, std::string_view bytes) override {
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return lastError();
            // write may take fewer bytes than asked, so the rest goes round again.
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return {};
    }

#ifdef __EMSCRIPTEN__
    // A page's files live in memory, and its fsync would wait for IndexedDB
    // in the middle of a frame; syncDirectory puts them there instead.
    std::error_code sync(int) override { return {}; }
#else
    std::error_code sync(int fd) override { return checkedCall(::fsync(fd)); }
#endif

    std::error_code close(int fd) override {
        // On Linux the descriptor is gone even when close reports EINTR.
        if (::close(fd) != 0 && errno != EINTR) return lastError();
        return {};
    }

    std::error_code rename(const std::string& from, const std::string& to) override {
        return checkedCall(std::rename(from.c_str(), to.c_str()));
    }

    std::error_code syncDirectory(const std::string& dir) override {
        const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return lastError();
#ifdef __EMSCRIPTEN__
        // The folder's files last once the page has written them to its
        // IndexedDB, which it does in the background (web/pre.js).
        ::close(fd);
        EM_ASM({ if (Module['persistStore']) Module['persistStore'](); });
        return {};
#else
        // Taken before close, which could overwrite errno.
        std::error_code error = checkedCall(::fsync(fd));
        ::close(fd);
        return error;
#endif
    }

    std::error_code remove(const std::string& path) override { return checkedCall(::unlink(path.c_str())); }

    bool exists(const std::string& path) override {
        struct stat info {};
        // lstat looks at a link itself, so one that points nowhere still exists.
        return ::lstat(path.c_str(), &info) == 0;
    }

    PathEntry lookUp(const std::string& path) override {
        PathEntry entry;
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            // A missing path is an ordinary answer with no error set; another failure, such as
            // EACCES, gives Unknown and its error.
            if (errno == ENOENT) return entry;
            entry.kind = FileKind::Unknown;
            entry.error = lastError();
            return entry;
        }
        entry.kind = kindOf(info.st_mode);
        if (entry.kind == FileKind::Link) entry.linkTarget = linkTargetOf(path, entry.error);
        if (entry.error) entry.kind = FileKind::Unknown;
        return entry;
    }
};

}  // namespace

FileOps& realFileOps() {
    static RealFileOps ops;
    return ops;
}

}  // namespace engine
