/*
 * Sends log lines to up to two places, an open file and one installed sink, both held in a single
 * program-wide state. logMessage and logError go through write, which serves the file first.
 * LogCapture installs itself as the sink and hands lines on to the one it replaced, so captures
 * nest.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <vector>

namespace engine {
namespace {

struct LogState {
    std::FILE* file = nullptr;
    LogSink sink;
};

LogState& state() {
    static LogState s;
    return s;
}

void write(LogLevel level, std::string_view text) {
    LogState& s = state();
    if (s.file) {
        std::fprintf(s.file, "%s: %.*s\n", level == LogLevel::Error ? "error" : "message",
                     static_cast<int>(text.size()), text.data());
        // Flushed at once, so the lines before a crash are already out of the buffer.
        std::fflush(s.file);
    }
    if (s.sink) s.sink(level, text);
}

}  // namespace

void logMessage(std::string_view text) { write(LogLevel::Message, text); }
void logError(std::string_view text) { write(LogLevel::Error, text); }

bool openLogFile(const std::string& path) {
    closeLogFile();
    state().file = std::fopen(path.c_str(), "w");
    if (!state().file) std::fprintf(stderr, "cannot open log file %s\n", path.c_str());
    return state().file != nullptr;
}

void closeLogFile() {
    if (state().file) std::fclose(state().file);
    state().file = nullptr;
}

void setLogSink(LogSink sink) { state().sink = std::move(sink); }

LogCapture::LogCapture() : previous_(state().sink) {
    // The lambda holds this, so the sink must not outlive the capture: nested captures have to end
    // in reverse order.
    state().sink = [this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
        if (previous_) previous_(level, text);
    };
}

LogCapture::~LogCapture() { state().sink = previous_; }

bool LogCapture::contains(LogLevel level, std::string_view text) const { return count(level, text) > 0; }

size_t LogCapture::count(LogLevel level, std::string_view text) const {
    size_t n = 0;
    // Whole texts are compared: "lost" does not match a line "battle lost".
    for (const Line& line : lines_)
        if (line.level == level && line.text == text) ++n;
    return n;
}

size_t LogCapture::errorCount() const {
    size_t n = 0;
    for (const Line& line : lines_) n += line.level == LogLevel::Error;
    return n;
}

std::string LogCapture::joined() const {
    std::string all;
    for (const Line& line : lines_) {
        all += line.level == LogLevel::Error ? "error: " : "message: ";
        all += line.text;
        all += '\n';
    }
    return all;
}

}  // namespace engine
