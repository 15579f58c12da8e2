#pragma once
// The command line of sugar-tactics.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
    std::string scene;  // name, build index or scene file; empty: build index 0
    bool headless = false;
    double fixedDt = 1.0 / 60.0;
    std::optional<uint64_t> frames;
    std::optional<double> seconds;
    std::optional<uint64_t> seed;
    std::string prefsPath;
    std::string logPath;
    std::string inputPath;
    std::string screenshotPath;
    std::optional<uint64_t> screenshotFrame;
    std::string reportPath;
    std::string recordPath;
    std::string replayPath;
    std::string assetsDir;
    bool dumpPrefs = false;
    bool version = false;
};

// Parses argv; returns the exit status to end with at once (help, version,
// bad arguments: 2), or nothing to go on.
std::optional<int> parseOptions(int argc, char** argv, Options& out);

}  // namespace app
