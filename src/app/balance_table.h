#pragma once
// The simulator's table: for each level and strategy, what its battles came
// to. Printed for people as one Markdown table per level, or as JSON.
#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "play/autoplayer.h"
#include "play/battle_play.h"
#include "play/collection_plan.h"

namespace app {

struct Tally {
    int battles = 0;
    int won = 0;
    std::array<int, 4> stars{};  // battles with 0 (not won), 1, 2 and 3 stars
    double score = 0, secondsLeft = 0, heroDeaths = 0, enemyDeaths = 0;  // sums

    void add(const play::BattleResult& result);
    double winRate() const { return battles ? static_cast<double>(won) / battles : 0; }
    // Wilson's 95 % interval on the win rate.
    std::array<double, 2> winRateInterval() const;
    double mean(double sum) const { return battles ? sum / battles : 0; }
};

struct BalanceTable {
    struct Row {
        play::Player strategy = play::Player::Good;
        Tally tally;
    };
    struct Level {
        play::Collection collection;  // what the player owns there
        std::vector<Row> rows;        // one per strategy
    };
    uint64_t seed = 1;
    int battles = 0;  // per level and strategy
    bool noUpgrades = false;  // every level played with the starting collection
    std::vector<Level> levels;

    std::string text() const;
    nlohmann::json json() const;
};

}  // namespace app
