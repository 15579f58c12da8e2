// `sugar-tactics simulate` and `--autoplay` as a user runs them: the same
// table for one seed whatever the number of workers, a bot's headless battle
// the same report for the same seed, and bad arguments refused with a clear
// message and status 2.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "support/run_command.h"
#include "support/test_world.h"

namespace {

// The string is laid out for a shell: the driver settings go before the binary as environment
// variables, so a run needs no display or sound device, and the redirection goes last. By default
// stderr is dropped, which leaves only stdout in `out`, fit to parse as JSON or compare whole.
// Tests that look for messages pass "2>&1" to have both streams in `out`.
testing_support::CommandResult run(const std::string& args, const std::string& errors = "2>/dev/null") {
    return testing_support::runCommand(std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ") + ST_BINARY +
                                       " " + args + " " + errors);
}

}  // namespace

TEST(Simulate, OneSeedGivesTheSameTableWithOneAndWithFourWorkers) {
    // Ends in `--jobs ` with its space, so that the two runs differ in nothing but the worker
    // count appended to it.
    const std::string args = "simulate --level 2 --battles 3 --strategy all --seed 9 --json --jobs ";
    testing_support::CommandResult one = run(args + "1");
    testing_support::CommandResult four = run(args + "4");
    // These stop the test on a failed run, before its output reaches the JSON parser, which throws
    // on malformed text.
    ASSERT_EQ(one.status, 0) << one.out;
    ASSERT_EQ(four.status, 0) << four.out;
    EXPECT_EQ(one.out, four.out);

    nlohmann::json table = nlohmann::json::parse(one.out);
    ASSERT_EQ(table["levels"].size(), 1u);
    EXPECT_EQ(table["levels"][0]["level"], 2);
    for (const nlohmann::json& row : table["levels"][0]["strategies"]) {
        SCOPED_TRACE(row["strategy"].get<std::string>());
        EXPECT_EQ(row["battles"], 3);
        // `stars` counts battles by result, so its entries must add up to the 3 battles played.
        // Entry 0 holds the battles not won: with 2 won it must be 1, and the other entries share
        // the remaining 2.
        int stars = 0;
        for (int n : row["stars"]) stars += n;
        EXPECT_EQ(stars, 3) << "every battle has its place in the stars";
        EXPECT_EQ(row["stars"][0].get<int>(), 3 - row["won"].get<int>());
        // The two bounds are low then high, and the measured rate must lie between them, ends
        // included.
        EXPECT_LE(row["win_rate_95"][0].get<double>(), row["win_rate"].get<double>());
        EXPECT_GE(row["win_rate_95"][1].get<double>(), row["win_rate"].get<double>());
    }
    // Another seed plays other battles.
    testing_support::CommandResult other = run("simulate --level 2 --battles 3 --strategy all --seed 10 --json");
    ASSERT_EQ(other.status, 0);
    EXPECT_NE(other.out, one.out);
}

TEST(Simulate, TheHumanPlayersPaceIsItsFlagsAndOneSeedGivesTheSameTableWithOneAndFourWorkers) {
    const std::string args = "simulate --level 1 --battles 4 --strategy human --seed 5 --json ";
    const std::string pace = "--human-interval 2.5 --human-spread 0.5 --human-miss-px 20 ";
    testing_support::CommandResult one = run(args + pace + "--jobs 1");
    testing_support::CommandResult four = run(args + pace + "--jobs 4");
    ASSERT_EQ(one.status, 0) << one.out;
    EXPECT_EQ(one.out, four.out);
    // A player three times as slow plays other battles.
    testing_support::CommandResult slower = run(args + "--human-interval 7.5 --human-spread 0.5 --human-miss-px 20");
    ASSERT_EQ(slower.status, 0) << slower.out;
    // Compares the mean score and not the whole output, so that a difference elsewhere in the JSON
    // can't pass for different battles. Index 0 is enough, as one level and one strategy were
    // asked for.
    EXPECT_NE(nlohmann::json::parse(slower.out)["levels"][0]["strategies"][0]["mean_score"],
              nlohmann::json::parse(one.out)["levels"][0]["strategies"][0]["mean_score"]);
}

TEST(Simulate, WithoutUpgradesEveryLevelIsPlayedWithTheStartingCollection) {
    testing_support::CommandResult r = run("simulate --level 10 --battles 1 --strategy idle --no-upgrades", "2>&1");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("the starting collection (no upgrades)"), std::string::npos) << r.out;
    // Level 10 must show the same deck as level 1 does in the next test. Read by position, hero 0
    // is at level 2, heroes 1 and 2 at level 1, and heroes 3 to 5 at level 0.
    EXPECT_NE(r.out.find("Level 10: deck 0 (level 2), 2 (level 1), 1 (level 1); heroes 0-5 at levels 2 1 1 0 0 0"),
              std::string::npos)
        << r.out;
}

TEST(Simulate, TheTextTableNamesTheCollectionAndEveryStrategy) {
    testing_support::CommandResult r = run("simulate --level 1 --battles 1 --strategy all", "2>&1");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Level 1: deck 0 (level 2), 2 (level 1), 1 (level 1)"), std::string::npos) << r.out;
    // The bars tie each name to a table row, so the word alone elsewhere in the output doesn't
    // match. The 1 after it agrees with `--battles 1`.
    for (const char* strategy : {"| rush | 1 |", "| focus | 1 |", "| balanced | 1 |", "| human | 1 |", "| idle | 1 |"})
        EXPECT_NE(r.out.find(strategy), std::string::npos) << strategy << "\n" << r.out;
    // One level times five strategies times one battle makes 5. A new strategy under `all` changes
    // this total and needs a row in the list above.
    EXPECT_NE(r.out.find("5/5 battles"), std::string::npos) << "the progress bar ends full\n" << r.out;
}

TEST(Simulate, BadArgumentsAreClearErrors) {
    // `message` is matched as a part of the output, so it need not hold the whole error text.
    struct Case {
        std::string args;
        std::string message;
    } cases[] = {
        {"simulate --level 0 --battles 2", "--level: expected a level from 1 to 10 or all, got '0'"},
        {"simulate --level 11 --battles 2", "--level: expected a level from 1 to 10 or all, got '11'"},
        {"simulate --level 1 --battles 2 --strategy turtle",
         "--strategy: expected rush, focus, balanced, human, idle or all, got 'turtle'"},
        {"simulate --level 1 --battles 2 --strategy human --human-interval 0.1", "--human-interval: Value 0.1 not in range"},
        {"simulate --level 1 --battles 2 --strategy human --human-spread -1", "--human-spread: Value -1 not in range"},
        {"--headless --autoplay human --human-miss-px -3", "--human-miss-px: Value -3 not in range"},
        {"simulate --level 1 --battles 0", "--battles: Value 0 not in range"},
        {"simulate --level 1", "--battles is required"},
        {"simulate --level 1 --battles 2 --jobs 0", "--jobs: Value 0 not in range"},
        {"--headless --autoplay turtle", "--autoplay: turtle not in {rush,focus,balanced,human,idle}"},
        {"--headless --autoplay rush --input taps.jsonl", "--input excludes --autoplay"},
    };
    // Both checks are EXPECT, so one wrong case doesn't hide the rest, and each failure prints its
    // arguments. Levels 0 and 11 sit just outside the accepted 1 to 10.
    for (const Case& c : cases) {
        testing_support::CommandResult r = run(c.args, "2>&1");
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << "\n" << r.out;
    }
}

TEST(Autoplay, AHeadlessRunWinsLevelOneAndTheSameSeedGivesTheSameReport) {
    // Each run gets a preferences file in a folder of its own, so nothing the first run saves can
    // change the second.
    testing_support::TempDir a, b;
    const std::string args = "--headless --scene Level1 --seed 3 --autoplay balanced --seconds 120 --report - --prefs ";
    testing_support::CommandResult first = run(args + (a.path() / "prefs.json").string());
    testing_support::CommandResult second = run(args + (b.path() / "prefs.json").string());
    ASSERT_EQ(first.status, 0) << first.out;
    // `--report -` sends the report to stdout, so this compares the two reports in full, character
    // by character, before one is parsed.
    EXPECT_EQ(first.out, second.out);
    nlohmann::json report = nlohmann::json::parse(first.out);
    EXPECT_EQ(report["battle"]["outcome"], "won") << report["battle"].dump();
}
