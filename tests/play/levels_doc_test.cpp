// The example level of docs/levels.md, as the page has it: it loads and the
// good player wins it, with nothing in the log's errors. A change of the
// scene format or of a template it uses that breaks the page fails here.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "play/battle_play.h"
#include "support/battle_world.h"

namespace {

// The block of JSON that follows the page's marker line.
std::string exampleOf(const std::string& page) {
    const std::string marker = "<!-- the example level:";
    const std::string open = "```json\n";
    const size_t at = page.find(marker);
    if (at == std::string::npos) return "";
    const size_t start = page.find(open, at);
    if (start == std::string::npos) return "";
    const size_t end = page.find("```", start + open.size());
    return page.substr(start + open.size(), end - start - open.size());
}

}  // namespace

TEST(LevelsDoc, TheExampleLevelLoadsAndIsWon) {
    std::ifstream in(ST_TEST_DATA "/../../docs/levels.md");
    std::stringstream page;
    page << in.rdbuf();
    const std::string example = exampleOf(page.str());
    ASSERT_FALSE(example.empty()) << "docs/levels.md has no example level after its marker";

    testing_support::BattleWorld t;
    const std::string file = t.prefsDir.write("Practice.json", example).string();
    engine::LogCapture log;
    play::Battle battle(*t.world, {.seed = 3, .player = play::Player::Good, .scene = file, .giveUpAfter = 200});
    while (!battle.over()) battle.playFrame();

    EXPECT_EQ(battle.result().outcome, game::MatchOutcome::Won);
    EXPECT_EQ(log.errorCount(), 0u) << log.joined();
}
