// The simulator's sums: the stars of won and lost battles, the means, and
// Wilson's interval on the win rate against values worked out by hand.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/balance_table.h"

namespace {

// Every battle made here has the same seconds left and deaths, so a tally's mean of hero deaths is
// 2 however many battles go in; only outcome, stars and score vary.
play::BattleResult battle(game::MatchOutcome outcome, int stars, float score) {
    play::BattleResult r;
    r.outcome = outcome;
    r.stars = stars;
    r.score = score;
    r.secondsLeft = 10;
    r.heroDeaths = 2;
    r.enemyDeaths = 4;
    return r;
}

}  // namespace

TEST(BalanceTable, WilsonIntervalMatchesWorkedValues) {
    struct Case {
        int won, battles;
        // With z = 1.96, no wins in 10 gives an upper bound of z²/(10 + z²) = 3.8416/13.8416 =
        // 0.2775, and 10 wins in 10 mirrors it: 1 - 0.2775 = 0.7225.
        double low, high;
    } cases[] = {{0, 10, 0.0, 0.2775}, {5, 10, 0.2366, 0.7634}, {10, 10, 0.7225, 1.0}, {87, 100, 0.7902, 0.9224}};
    for (const Case& c : cases) {
        app::Tally t;
        for (int i = 0; i < c.battles; ++i)
            t.add(i < c.won ? battle(game::MatchOutcome::Won, 3, 100) : battle(game::MatchOutcome::Lost, 0, -100));
        auto [low, high] = t.winRateInterval();
        // The table holds four decimals, so the tolerance only has to absorb its rounding.
        EXPECT_NEAR(low, c.low, 5e-4) << c.won << "/" << c.battles;
        EXPECT_NEAR(high, c.high, 5e-4) << c.won << "/" << c.battles;
    }
}

TEST(BalanceTable, StarsOfWinsAndLossesAndTheMeans) {
    app::Tally t;
    t.add(battle(game::MatchOutcome::Won, 1, 20));
    t.add(battle(game::MatchOutcome::Won, 3, 100));
    t.add(battle(game::MatchOutcome::Lost, 0, -100));
    // A battle given up undecided is no win, whatever its score.
    t.add(battle(game::MatchOutcome::None, 0, 40));
    EXPECT_EQ(t.won, 2);
    // Indexed by star count: the lost and the undecided battle both land at 0, the wins at 1 and
    // 3.
    EXPECT_EQ(t.stars, (std::array<int, 4>{2, 1, 0, 1}));
    // The undecided battle counts in the mean: (20 + 100 - 100 + 40) / 4 = 15.
    EXPECT_DOUBLE_EQ(t.mean(t.score), 15);
    EXPECT_DOUBLE_EQ(t.mean(t.heroDeaths), 2);

    app::BalanceTable table;
    table.battles = 4;
    table.levels.push_back({play::Collection{.level = 2}, {{play::Player::Pickups, t}}});
    nlohmann::json row = table.json()["levels"][0]["strategies"][0];
    EXPECT_EQ(row["strategy"], "rush");
    EXPECT_EQ(row["won"], 2);
    EXPECT_DOUBLE_EQ(row["win_rate"].get<double>(), 0.5);
    EXPECT_NE(table.text().find("| rush | 4 | 2 | 50.0% |"), std::string::npos) << table.text();
}
