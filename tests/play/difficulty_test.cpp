// The levels' difficulty as the human-paced player meets it, measured by
// `sugar-tactics simulate` as a user runs it: with the plan's collection it
// wins Level1 nearly always, loses more and more often from level to level,
// and is still in the game on Level10. Over a few battles a level the claims
// are loose; the documented table of docs/balance.md holds them over 200:
//     ST_BALANCE_TABLE=1 ctest --test-dir build -R DifficultyTable
// (the four tables of docs/balance.md, on 8 workers; a few minutes).
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "support/run_command.h"

namespace {

// Win rates of the first strategy of each level, Level1 first.
std::vector<double> winRates(const std::string& args) {
    testing_support::CommandResult r = testing_support::runCommand(
        std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ") + ST_BINARY + " simulate --level all --json " +
        args + " 2>/dev/null");
    EXPECT_EQ(r.status, 0) << args;
    std::vector<double> rates;
    if (r.status != 0) return rates;
    const nlohmann::json table = nlohmann::json::parse(r.out);
    for (const nlohmann::json& level : table["levels"])
        rates.push_back(level["strategies"][0]["win_rate"].get<double>());
    return rates;
}

std::string percents(const std::vector<double>& rates) {
    std::string text;
    for (double r : rates) text += fmt::format("{}{:.0f}%", text.empty() ? "" : " ", 100 * r);
    return text;
}

// The curve of the human player with the plan's collection. Whatever the
// number of battles, the mean of levels 1-3 is above that of 4-7, and that
// above the mean of 8-10.
struct Curve {
    double firstAtLeast;      // Level1
    double lastFrom, lastTo;  // Level10
    std::optional<double> mostRise;  // from one level to the next
};

double meanOf(const std::vector<double>& rates, size_t from, size_t to) {
    double sum = 0;
    for (size_t l = from; l <= to; ++l) sum += rates[l - 1];
    return sum / static_cast<double>(to - from + 1);
}

void expectCurve(const std::vector<double>& rates, const Curve& curve) {
    ASSERT_EQ(rates.size(), 10u);
    SCOPED_TRACE(percents(rates));
    EXPECT_GE(rates.front(), curve.firstAtLeast);
    EXPECT_GE(rates.back(), curve.lastFrom);
    EXPECT_LE(rates.back(), curve.lastTo);
    for (size_t l = 1; l < rates.size() && curve.mostRise; ++l)
        EXPECT_LE(rates[l] - rates[l - 1], *curve.mostRise) << "Level" << l + 1 << " after Level" << l;
    EXPECT_GT(meanOf(rates, 1, 3), meanOf(rates, 4, 7));
    EXPECT_GT(meanOf(rates, 4, 7), meanOf(rates, 8, 10));
}

}  // namespace

TEST(Difficulty, TheHumanPlayerWinsLevelOneAndLessAndLessOftenToLevelTen) {
    // 12 battles a level: one battle more or less moves a level by 8 points,
    // too much to judge one level against the next; thirds of the game are
    // judged instead.
    expectCurve(winRates("--battles 12 --strategy human --jobs 2"),
                {.firstAtLeast = 11.0 / 12, .lastFrom = 2.0 / 12, .lastTo = 9.0 / 12, .mostRise = std::nullopt});
}

TEST(DifficultyTable, TheDocumentedClaimsHoldOverTwoHundredBattlesALevel) {
    if (!std::getenv("ST_BALANCE_TABLE")) GTEST_SKIP() << "set ST_BALANCE_TABLE=1 to play the full table";
    const std::string battles = "--battles 200 --jobs 8 --strategy ";
    {
        SCOPED_TRACE("human, plan's collection");
        expectCurve(winRates(battles + "human"),
                    {.firstAtLeast = 0.9, .lastFrom = 0.35, .lastTo = 0.6, .mostRise = 0.05 + 1e-9});
    }
    {
        SCOPED_TRACE("human, starting collection");
        EXPECT_GE(winRates(battles + "human --no-upgrades").front(), 0.9);
    }
    for (double rate : winRates(battles + "balanced")) EXPECT_GE(rate, 0.9) << "balanced";
    for (double rate : winRates(battles + "idle")) EXPECT_LE(rate, 0.05) << "idle";
}
