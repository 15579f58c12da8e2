// The level that docs/levels.md builds step by step, as the page has it: its
// blocks put together load and the good player wins the battle, with nothing
// in the log's errors. A change of the scene format or of a template the
// page uses that breaks the page fails here.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "play/battle_play.h"
#include "support/battle_world.h"

namespace {

// The scene that the JSON blocks of the page's step-by-step section make:
// each a list of entities, in the page's order.
nlohmann::json sceneOfSteps(const std::string& page) {
    const std::string open = "```json\n";
    const size_t start = page.find("## A level step by step");
    const size_t end = page.find("\n## ", start + 1);
    nlohmann::json entities = nlohmann::json::array();
    for (size_t at = page.find(open, start); at < end; at = page.find(open, at)) {
        at += open.size();
        const size_t close = page.find("```", at);
        for (const nlohmann::json& entity : nlohmann::json::parse(page.substr(at, close - at)))
            entities.push_back(entity);
        at = close + 3;
    }
    return {{"format", 1}, {"entities", entities}};
}

}  // namespace

TEST(LevelsDoc, TheStepsOfThePageMakeALevelThatLoadsAndIsWon) {
    std::ifstream in(ST_TEST_DATA "/../../docs/levels.md");
    std::stringstream page;
    page << in.rdbuf();
    const nlohmann::json scene = sceneOfSteps(page.str());
    ASSERT_FALSE(scene["entities"].empty()) << "docs/levels.md has no steps";

    testing_support::BattleWorld t;
    const std::string file = t.prefsDir.write("Practice.json", scene.dump(2)).string();
    engine::LogCapture log;
    play::Battle battle(*t.world, {.seed = 3, .player = play::Player::Good, .scene = file, .giveUpAfter = 200});
    while (!battle.over()) battle.playFrame();

    EXPECT_EQ(battle.result().outcome, game::MatchOutcome::Won);
    EXPECT_EQ(log.errorCount(), 0u) << log.joined();
}
