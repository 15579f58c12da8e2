/*
 * Declares the flags of the subcommand and turns what was parsed into SimulateOptions. The checks
 * refuse a bad level or strategy during the parse, so options() can match the stored texts without
 * an error path of its own. It expands "all" into full lists there.
 */
#include "app/simulate_command.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <charconv>

#include "app/human_flags.h"
#include "play/collection_plan.h"

namespace app {

namespace {

// A level number, or none for anything but 1 to 10.
std::optional<int> levelNumber(const std::string& text) {
    int level = 0;
    // from_chars skips no blanks and stops at the first character that is not a digit, so the test
    // of `end` refuses "5x". "05" passes as 5, and a number too large for an int comes back as an
    // error.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), level);
    if (error != std::errc() || end != text.data() + text.size() || level < 1 || level > play::kLevels)
        return std::nullopt;
    return level;
}

// CLI11 takes an empty string as accepted and any other as the error message.
std::string checkLevel(const std::string& text) {
    if (text == "all" || levelNumber(text)) return {};
    return fmt::format("expected a level from 1 to {} or all, got '{}'", play::kLevels, text);
}

std::string checkStrategy(const std::string& text) {
    if (text == "all" || play::strategyNamed(text)) return {};
    return fmt::format("expected {} or all, got '{}'", fmt::join(strategyNames(), ", "), text);
}

}  // namespace

std::vector<std::string> strategyNames() {
    std::vector<std::string> names;
    for (const play::Strategy& s : play::strategies()) names.emplace_back(s.name);
    return names;
}

std::string strategyList() {
    std::vector<std::string> names = strategyNames();
    // Needs at least one strategy, since back() of an empty vector is undefined.
    std::string last = names.back();
    names.pop_back();
    return fmt::format("{} or {}", fmt::join(names, ", "), last);
}

SimulateCommand::SimulateCommand(CLI::App& cli) {
    command_ = cli.add_subcommand("simulate", "Plays headless battles with a bot and prints a balance table");
    // CLI11 keeps references to these members and writes to them in the parse, so the object must
    // stay where it is until then. A flag not given leaves the default of its member.
    command_->add_option("--level", level_, "A level from 1 to 10, or all (default)")->check(checkLevel);
    command_->add_option("--battles", battles_, "Battles per level and strategy")
        ->required()
        ->check(CLI::Range(1, 1'000'000));
    command_->add_option("--seed", seed_, "Seed of the battles' seeds (default 1): same seed, same table");
    command_->add_option("--strategy", strategy_, "The bot's strategy: " + strategyList() + ", or all (default balanced)")
        ->check(checkStrategy);
    // The range refuses a typed 0, so 0 is left to mean that the flag was not given.
    command_->add_option("--jobs", jobs_, "Worker processes (default: one per core)")->check(CLI::Range(1, 256));
    command_->add_flag("--json", json_, "Print the table as JSON");
    command_->add_flag("--no-upgrades", noUpgrades_,
                       "Play every level with the starting collection (heroes 0-2 at level 1) instead of the plan's");
    addHumanFlags(*command_, humanPace_);
}

std::optional<SimulateOptions> SimulateCommand::options() const {
    if (!command_->parsed()) return std::nullopt;
    SimulateOptions options;
    options.battles = battles_;
    options.seed = seed_;
    options.jobs = jobs_;
    options.json = json_;
    options.humanPace = humanPace_;
    options.noUpgrades = noUpgrades_;
    // Walking the numbers gives an ascending list without repeats, and compares values, so "05"
    // selects level 5.
    for (int level = 1; level <= play::kLevels; ++level)
        if (level_ == "all" || levelNumber(level_) == level) options.levels.push_back(level);
    for (const play::Strategy& s : play::strategies())
        if (strategy_ == "all" || strategy_ == s.name) options.strategies.push_back(s.player);
    return options;
}

}  // namespace app
