/*
 * Hands out a regular file line by line from a buffer that is refilled in chunks. The constructor
 * opens and checks the file, next copies bytes up to each newline, and refill reads more once the
 * buffer is used up. The unread bytes lie between start_ and end_, and faults leave as LoadError.
 */
#include "engine/data/line_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/data/load_context.h"

namespace engine {
namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;

// Why a file of this kind cannot be read as lines; empty for a regular file.
std::string notAFile(mode_t mode) {
    if (S_ISREG(mode)) return {};
    if (S_ISDIR(mode)) return "is a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device";
    return "is not a regular file";
}

}  // namespace

LineFile::LineFile(const std::string& path, const std::string& what, std::uint64_t maxFileBytes)
    : path_(path), maxFileBytes_(maxFileBytes), buffer_(kChunkBytes) {
    // Non-blocking, so that opening a FIFO with no writer does not hang
    // before the check below refuses it.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) throw LoadError(path + ": cannot read " + what + ": " + std::strerror(errno));
    struct stat info {};
    // The errno text is taken here, before the close below could change errno.
    std::string fault = ::fstat(fd_, &info) != 0 ? std::string("cannot be read: ") + std::strerror(errno)
                                                 : notAFile(info.st_mode);
    if (fault.empty() && static_cast<std::uint64_t>(info.st_size) > maxFileBytes_)
        fault = "is larger than " + std::to_string(maxFileBytes_) + " bytes";
    // The destructor does not run for a constructor that throws, so a refused file must be closed
    // by hand.
    if (fault.empty()) return;
    ::close(fd_);
    throw LoadError(path + ": " + fault + ", not " + what);
}

LineFile::~LineFile() { ::close(fd_); }

// Overwrites the whole buffer, so it may be called only when start_ has reached end_.
bool LineFile::refill() {
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw LoadError(path_ + ":" + std::to_string(number_ + 1) + ": cannot be read: " + std::strerror(errno));
        bytesRead_ += static_cast<std::uint64_t>(n);
        // The size checked at opening can be outgrown, so the bytes really read are counted too.
        if (bytesRead_ > maxFileBytes_)
            throw LoadError(path_ + ": is larger than " + std::to_string(maxFileBytes_) + " bytes");
        start_ = 0;
        end_ = static_cast<std::size_t>(n);
        return n > 0;
    }
}

// For "ab\ncd" the calls give "ab", then "cd" with lineEnded_ false, then false. A file that ends
// in a newline yields no extra empty line, because any is still false when refill finds the end.
bool LineFile::next(std::string& line, std::size_t maxLineBytes) {
    line.clear();
    bool any = false;
    for (;;) {
        if (start_ == end_ && !refill()) {
            if (!any) return false;
            ++number_;
            lineEnded_ = false;
            return true;
        }
        any = true;
        const char* from = buffer_.data() + start_;
        const void* newline = std::memchr(from, '\n', end_ - start_);
        const std::size_t length = newline ? static_cast<const char*>(newline) - from : end_ - start_;
        // Checked before the append, so the line never grows past its cap; the newline is not
        // counted, and a line of exactly maxLineBytes passes.
        if (line.size() + length > maxLineBytes)
            throw LoadError(path_ + ":" + std::to_string(number_ + 1) + ": a line longer than " +
                            std::to_string(maxLineBytes) + " bytes");
        line.append(from, length);
        start_ += length;
        if (newline) {
            ++start_;
            ++number_;
            lineEnded_ = true;
            return true;
        }
    }
}

}  // namespace engine
