#pragma once
// The `simulate` subcommand of the command line:
//   sugar-tactics simulate --level N|all --battles K [--seed S] [--strategy NAME|all] [--jobs J] [--json] [--no-upgrades]
//                          [--human-interval S] [--human-spread S] [--human-miss-px P]
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"

namespace CLI {
class App;
}

namespace app {

// The bots' strategy names, in the order of play::strategies(), and the
// same for a help text ("rush, focus, balanced, human or idle").
std::vector<std::string> strategyNames();
std::string strategyList();

class SimulateCommand {
public:
    // Adds the subcommand and its flags to `cli`.
    explicit SimulateCommand(CLI::App& cli);
    // After the parse: what the subcommand asks for, or nothing when it was not given.
    std::optional<SimulateOptions> options() const;

private:
    CLI::App* command_;
    std::string level_ = "all";
    int battles_ = 0;
    uint64_t seed_ = 1;
    std::string strategy_ = "balanced";
    unsigned jobs_ = 0;
    bool json_ = false;
    bool noUpgrades_ = false;
    play::HumanPace humanPace_;
};

}  // namespace app
