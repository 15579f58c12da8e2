#pragma once
// The debug log: two levels, message and error. Nothing in the game reads it;
// it exists for people and for tests, which can capture what was written.
//
// The application owns the Log of its run; while a Log lives, every line
// written with logMessage/logError anywhere goes to it (with two, to the
// newest's file, and to every live log's listener). Without one, lines go
// nowhere unless a LogCapture listens.
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Message, Error };

void logMessage(std::string_view text);
void logError(std::string_view text);

// Extra listener for every line (tests capture the log through it).
using LogSink = std::function<void(LogLevel, std::string_view)>;

class Log {
public:
    Log();
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    // The newest live Log, or none.
    static Log* inUse();

    void write(LogLevel level, std::string_view text);
    // The listener alone: how an older log hears the lines of a newer one.
    void tellListener(LogLevel level, std::string_view text);
    // Writes every line as "message: TEXT" or "error: TEXT" to `path`, flushed
    // line by line. Returns false (and says so on stderr) when the file cannot
    // be opened.
    bool openFile(const std::string& path);
    void closeFile();
    // Replaces the listener; returns the one it had.
    LogSink swapSink(LogSink sink);

private:
    std::FILE* file_ = nullptr;
    LogSink sink_;
};

// Collects every line written while it lives, from the log in use (or, where
// none lives, from one of its own); gives the log its previous sink back.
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
    std::optional<Log> own_;  // before log_, which may point at it
    Log* log_;
    std::vector<Line> lines_;
    LogSink previous_;
};

}  // namespace engine
