#pragma once
// A text file of lines read from outside the game (an input script, a
// recording), one line at a time and within limits: a line longer than its
// cap or a file larger than its own is refused as soon as the cap is passed,
// before it is read whole, and a folder, a device or a pipe is refused before
// anything is read (/dev/zero would never end).
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace engine {

class LineFile {
public:
    // Opens `path`, `what` the kind of file it should be ("an input script");
    // throws LoadError "PATH: is a folder, not an input script" and the like
    // for anything but a regular file, and for one larger than `maxFileBytes`.
    LineFile(const std::string& path, const std::string& what,
             std::uint64_t maxFileBytes = std::numeric_limits<std::uint64_t>::max());
    ~LineFile();
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;

    // The next line, without its "\n", into `line`; false at the end of the
    // file. Throws LoadError "PATH:N: a line longer than MAX bytes" once the
    // line passes `maxLineBytes`, and "PATH: larger than MAX bytes" once the
    // file passes its cap (it may grow while it is read).
    bool next(std::string& line, std::size_t maxLineBytes);
    // The number of the line `next` returned last, from 1.
    int number() const { return number_; }
    // False when the line `next` returned last is the file's end without a
    // "\n" behind it: cut off, when a writer always ends its lines.
    bool lineEnded() const { return lineEnded_; }

private:
    bool refill();

    std::string path_;
    int fd_ = -1;
    std::uint64_t maxFileBytes_;
    std::uint64_t bytesRead_ = 0;
    std::vector<char> buffer_;
    std::size_t start_ = 0, end_ = 0;
    int number_ = 0;
    bool lineEnded_ = true;
};

}  // namespace engine
