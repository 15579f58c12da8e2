/*
 * Sends each log line to the newest live Log, which writes its file and tells its listener, then
 * to the listeners of the older logs. Logs enter the shared list on construction and leave it on
 * destruction. A LogCapture takes over one log's listener for its lifetime, passing lines on to
 * the one it replaced.
 */
#include "engine/core/log.h"

#include <algorithm>

namespace engine {
namespace {

// Live logs in creation order: the newest is in use.
std::vector<Log*>& liveLogs() {
    // Created inside the first Log's constructor at the latest, so it outlives a Log with static
    // storage.
    static std::vector<Log*> logs;
    return logs;
}

// The newest log writes the line; the listeners of the older ones hear it
// too, so that a capture made before a run's own log still hears the run.
void write(LogLevel level, std::string_view text) {
    const std::vector<Log*>& logs = liveLogs();
    if (logs.empty()) return;
    logs.back()->write(level, text);
    for (auto older = logs.rbegin() + 1; older != logs.rend(); ++older) (*older)->tellListener(level, text);
}

}  // namespace

void logMessage(std::string_view text) { write(LogLevel::Message, text); }
void logError(std::string_view text) { write(LogLevel::Error, text); }

Log::Log() { liveLogs().push_back(this); }

Log::~Log() {
    closeFile();
    std::erase(liveLogs(), this);
}

Log* Log::inUse() { return liveLogs().empty() ? nullptr : liveLogs().back(); }

void Log::write(LogLevel level, std::string_view text) {
    if (file_) {
        // The text need not end in a null, hence the explicit length.
        std::fprintf(file_, "%s: %.*s\n", level == LogLevel::Error ? "error" : "message", static_cast<int>(text.size()),
                     text.data());
        std::fflush(file_);
    }
    tellListener(level, text);
}

void Log::tellListener(LogLevel level, std::string_view text) {
    if (sink_) sink_(level, text);
}

bool Log::openFile(const std::string& path) {
    closeFile();
    // Mode w empties an existing file; after a failure file_ is null and lines reach only the
    // listener.
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) std::fprintf(stderr, "cannot open log file %s\n", path.c_str());
    return file_ != nullptr;
}

void Log::closeFile() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

LogSink Log::swapSink(LogSink sink) {
    std::swap(sink_, sink);
    return sink;
}

LogCapture::LogCapture() : log_(Log::inUse()) {
    // The fallback log registers itself too, so later lines find it.
    if (!log_) log_ = &own_.emplace();
    previous_ = log_->swapSink([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
        if (previous_) previous_(level, text);
    });
}

// Captures on one log must end newest first, since each puts back the listener it found, and that
// log must still live.
LogCapture::~LogCapture() { log_->swapSink(std::move(previous_)); }

// Compares whole lines: "load" does not find "load failed".
bool LogCapture::contains(LogLevel level, std::string_view text) const { return count(level, text) > 0; }

size_t LogCapture::count(LogLevel level, std::string_view text) const {
    size_t n = 0;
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
