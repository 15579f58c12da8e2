#pragma once
// The command line of sugar-tactics.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "play/autoplayer.h"

namespace app {

// `sugar-tactics simulate`: headless battles of the levels, played by bots,
// summed up in a balance table.
struct SimulateOptions {
    std::vector<int> levels;                 // 1 to 10, in order
    int battles = 0;                         // per level and strategy
    uint64_t seed = 1;
    std::vector<play::Player> strategies;    // in the order of play::strategies()
    unsigned jobs = 0;                       // worker processes; 0: one per core this process may use
    bool json = false;
    play::HumanPace humanPace;               // of the human strategy
    bool noUpgrades = false;                 // every level with the starting collection instead of the plan's
};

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
    bool watch = false;  // reload the scene when its files change (desktop only)
    std::string language;  // "auto", "en", "es"; empty: the store's choice
    bool dumpPrefs = false;
    bool dumpRegistry = false;
    bool version = false;
    std::optional<play::Player> autoplay;  // a bot plays the heroes' side
    play::HumanPace humanPace;             // of the human bot
    std::optional<SimulateOptions> simulate;
};

// Parses argv; returns the exit status to end with at once (help, version,
// bad arguments: 2), or nothing to go on.
std::optional<int> parseOptions(int argc, char** argv, Options& out);

}  // namespace app
