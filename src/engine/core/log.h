#pragma once
// The debug log: two levels, message and error. Nothing in the game reads it;
// it exists for people and for tests, which can capture what was written.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Message, Error };

void logMessage(std::string_view text);
void logError(std::string_view text);

// Writes every line as "message: TEXT" or "error: TEXT" to `path`, flushed
// line by line. Returns false (and says so on stderr) when the file cannot be
// opened.
bool openLogFile(const std::string& path);
void closeLogFile();

// Extra listener for every line (tests capture the log through it).
using LogSink = std::function<void(LogLevel, std::string_view)>;
void setLogSink(LogSink sink);

// Collects every line written while it lives; restores the previous sink.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& lines() const { return lines_; }
    bool contains(LogLevel level, std::string_view text) const;
    size_t count(LogLevel level, std::string_view text) const;
    size_t errorCount() const;
    std::string joined() const;

private:
    std::vector<Line> lines_;
    LogSink previous_;
};

}  // namespace engine
