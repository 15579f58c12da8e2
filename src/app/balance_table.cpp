/*
 * Adds up the results of simulated battles and writes them out, as Markdown for people or as JSON.
 * Tally::add keeps counts and sums; means, the win rate and its interval are worked out from these
 * when a table is written, so text() and json() draw on the same figures. Neither of them changes
 * the table, and levels and rows come out in the order they are stored.
 */
#include "app/balance_table.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace app {

namespace {

constexpr double kZ95 = 1.959964;  // the normal quantile of a two-sided 95 % interval

std::string heroesOf(const play::Collection& c) {
    std::string deck;
    // The hero id is the index into heroLevels, so an id in the deck must be below its size. The
    // separator is chosen before the append, while deck is still empty for the first hero.
    for (int id : c.deck) deck += fmt::format("{}{} (level {})", deck.empty() ? "" : ", ", id, c.heroLevels[id]);
    return fmt::format("deck {}; heroes 0-5 at levels {}; player level {}", deck, fmt::join(c.heroLevels, " "),
                       c.playerLevel);
}

}  // namespace

void Tally::add(const play::BattleResult& result) {
    ++battles;
    const bool win = result.outcome == game::MatchOutcome::Won;
    won += win;
    // A win counts as one to three stars whatever the result says, so slot 0 holds just the
    // battles not won and the four slots add up to battles.
    ++stars[win ? static_cast<size_t>(std::clamp(result.stars, 1, 3)) : 0];
    score += result.score;
    secondsLeft += result.secondsLeft;
    heroDeaths += result.heroDeaths;
    enemyDeaths += result.enemyDeaths;
}

std::array<double, 2> Tally::winRateInterval() const {
    // Without battles the rate could be anything, so the interval is the whole range; this also
    // keeps n = 0 out of the divisions below.
    if (battles == 0) return {0, 1};
    const double n = battles, p = winRate(), z2 = kZ95 * kZ95;
    // The centre is pulled from p towards one half, the more so the fewer the battles. With 8 wins
    // in 10, centre is 0.717 and half 0.227: an interval of 0.49 to 0.94.
    const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    const double half = kZ95 * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / (1 + z2 / n);
    // With no wins centre and half are equal in exact arithmetic, so rounding may put the low end
    // just under 0; with all battles won the high end may pass 1 likewise.
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

std::string BalanceTable::text() const {
    std::string out = fmt::format("Balance: {} battles per level and strategy, seed {}; each level with {}\n", battles,
                                  seed,
                                  noUpgrades ? "the starting collection (no upgrades)"
                                             : "the collection of a player who won every level before with three stars");
    for (const Level& level : levels) {
        out += fmt::format("\nLevel {}: {}\n\n", level.collection.level, heroesOf(level.collection));
        out += "| strategy | battles | won | win rate | 95% interval | stars 0 / 1 / 2 / 3 | mean score | "
               "mean seconds left | deaths: heroes | deaths: enemies |\n";
        out += "|---|---|---|---|---|---|---|---|---|---|\n";
        for (const Row& row : level.rows) {
            const Tally& t = row.tally;
            const auto [low, high] = t.winRateInterval();
            out += fmt::format("| {} | {} | {} | {:.1f}% | {:.1f}-{:.1f}% | {} / {} / {} / {} | {:.1f} | {:.1f} | {:.2f} | "
                               "{:.2f} |\n",
                               play::strategyName(row.strategy), t.battles, t.won, 100 * t.winRate(), 100 * low,
                               100 * high, t.stars[0], t.stars[1], t.stars[2], t.stars[3], t.mean(t.score),
                               t.mean(t.secondsLeft), t.mean(t.heroDeaths), t.mean(t.enemyDeaths));
        }
    }
    return out;
}

nlohmann::json BalanceTable::json() const {
    nlohmann::json out{
        {"seed", seed}, {"battles", battles}, {"no_upgrades", noUpgrades}, {"levels", nlohmann::json::array()}};
    for (const Level& level : levels) {
        const play::Collection& c = level.collection;
        nlohmann::json rows = nlohmann::json::array();
        for (const Row& row : level.rows) {
            const Tally& t = row.tally;
            const auto [low, high] = t.winRateInterval();
            // Rates stay fractions of 1 here and unrounded, where text() prints percentages.
            rows.push_back({{"strategy", play::strategyName(row.strategy)},
                            {"battles", t.battles},
                            {"won", t.won},
                            {"win_rate", t.winRate()},
                            {"win_rate_95", {low, high}},
                            {"stars", t.stars},
                            {"mean_score", t.mean(t.score)},
                            {"mean_seconds_left", t.mean(t.secondsLeft)},
                            {"mean_deaths", {{"heroes", t.mean(t.heroDeaths)}, {"enemies", t.mean(t.enemyDeaths)}}}});
        }
        out["levels"].push_back(
            {{"level", c.level},
             {"collection", {{"hero_levels", c.heroLevels}, {"deck", c.deck}, {"player_level", c.playerLevel}}},
             {"strategies", std::move(rows)}});
    }
    return out;
}

}  // namespace app
