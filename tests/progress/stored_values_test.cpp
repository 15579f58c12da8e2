// An edited or damaged store file that is still a valid store: each hostile
// value is put right when the home menu's game status loads it, with a line
// naming the key, and what the player had is never lost on the way back to
// the file.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/scene_manager.h"
#include "progress/game_status.h"
#include "support/test_world.h"

namespace {

using nlohmann::json;

// Puts hostile entries into a store file and follows them through a whole cycle: write the file,
// load it, open the home menu, run one frame, end the scene, save, and read the file back. The
// cases sit in a table whose rows give the stored values, the change they make to a first start's
// numbers, the log lines expected and some entries of the saved file. The two file helpers handle
// just the "values" object, and a small snapshot struct lets loaded and expected numbers be
// compared field by field.
json readStoreValues(const std::string& file) {
    std::ifstream in(file);
    return json::parse(in).at("values");
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and the file
// is complete before the test loads it.
void writeStoreValues(const std::string& file, const json& values) {
    std::ofstream(file) << json{{"version", 1}, {"values", values}}.dump();
}

// Filled by position in loadedOf and firstStart, so a field added or moved here must change in
// both.
struct Loaded {
    int xpLevel;
    float currentXP;
    int coins;
    int lastLevelCosen;
    // Hero numbers in slot order: player1, player2, player3.
    std::array<int, 3> deck;
    int stars1;
    // Hero 4 is not in the first start's deck, so this shows both a level kept outside the deck
    // and one gained by entering it.
    int hero4Level;
};

Loaded loadedOf(const game::GameStatus& gs) {
    return {gs.xpLevel, gs.currentXP, gs.coins, gs.lastLevelCosen, gs.deckPlayers, gs.starsInLevels[0], gs.heroLevels[4]};
}

// What a first start loads, which each row changes where it says.
Loaded firstStart() { return {3, 0, 0, 3, {1, 2, 3}, 0, 0}; }

}  // namespace

TEST(StoredValues, HostileValuesAreClampedRepairedOrReadAsTheirNumberAndSavedBackSound) {
    const std::string prefix = "GameStatus on GameStatus: ";
    const struct Row {
        const char* what;
        // The JSON library turns a braced list of pairs that start with a string into an object:
        // {{"coins", {{"int", -500}}}} is {"coins": {"int": -500}}.
        json stored;                         // the file's "values"
        std::function<void(Loaded&)> loads;  // the change to the first start's values
        std::vector<std::string> logged;     // error lines, after the prefix; none when empty
        // Names just the entries that matter to the row; other keys in the file are not compared.
        json saved;                          // entries of the file after the scene ended
    } rows[] = {
        {"a negative player level",
         {{"xpLevel", {{"int", -7}}}},
         [](Loaded& l) { l.xpLevel = 1; },
         {"\"xpLevel\" holds -7, below its least 1; loaded as 1"},
         {{"xpLevel", {{"int", 1}}}, {"xpToNextLevel", {{"float", 1000.0}}}}},
        {"negative coins",
         {{"coins", {{"int", -500}}}},
         [](Loaded& l) { l.coins = 0; },
         {"\"coins\" holds -500, below its least 0; loaded as 0"},
         {{"coins", {{"int", 0}}}}},
        {"coins beyond any play",
         {{"coins", {{"int", 2147483647}}}},
         [](Loaded& l) { l.coins = 999999999; },
         {"\"coins\" holds 2147483647, above its most 999999999; loaded as 999999999"},
         {{"coins", {{"int", 999999999}}}}},
        {"experience saved as an int",  // the home menu's level-up spends 3000 of it
         {{"currentXP", {{"int", 5000}}}},
         [](Loaded& l) {
             // The int 5000 is accepted as a number, then the level-up takes 3000: 2000 is left
             // and the first start's level 3 becomes 4.
             l.currentXP = 2000;
             l.xpLevel = 4;
         },
         {},
         {{"currentXP", {{"float", 2000.0}}}, {"xpLevel", {{"int", 4}}}}},
        {"coins saved as a whole float",
         {{"coins", {{"float", 250.0}}}},
         [](Loaded& l) { l.coins = 250; },
         {},
         {{"coins", {{"int", 250}}}}},
        {"coins saved as a fraction",
         {{"coins", {{"float", 2.5}}}},
         [](Loaded& l) { l.coins = 0; },
         {"\"coins\" holds the float 2.5, not an int; loaded as 0"},
         {{"coins", {{"int", 0}}}}},
        {"experience saved as a string",
         {{"currentXP", {{"string", "lots"}}}},
         [](Loaded&) {},
         {"\"currentXP\" holds the string \"lots\", not a float; loaded as 0"},
         {{"currentXP", {{"float", 0.0}}}}},
        {"experience that is no number",
         {{"currentXP", {{"float", "nan"}}}},
         [](Loaded&) {},
         {"\"currentXP\" holds nan, which is no number; loaded as 0"},
         {{"currentXP", {{"float", 0.0}}}}},
        {"stars above three",
         {{"starslevel1", {{"int", 7}}}},
         [](Loaded& l) { l.stars1 = 3; },
         {"\"starslevel1\" holds 7, above its most 3; loaded as 3"},
         {{"starslevel1", {{"int", 3}}}}},
        {"a level to play outside the list",
         {{"lastLevelCosen", {{"int", 0}}}},
         [](Loaded& l) { l.lastLevelCosen = 1; },
         {"\"lastLevelCosen\" holds 0, below its least 1; loaded as 1"},
         {{"lastLevelCosen", {{"int", 1}}}}},
        {"a negative hero level outside the deck",
         {{"Hero_4_Level", {{"int", -3}}}},
         [](Loaded&) {},
         {"\"Hero_4_Level\" holds -3, below its least 0; loaded as 0"},
         {{"Hero_4_Level", {{"int", 0}}}}},
        // Slot 3's own hero 3 is not bought, so the first owned hero the deck lacks.
        {"a deck hero the game does not have",
         {{"player3", {{"int", 42}}}},
         [](Loaded& l) { l.deck = {1, 2, 0}; },
         {"\"player3\" holds hero 42, no hero of the game; the deck takes hero 0 there"},
         {{"player3", {{"int", 0}}}, {"Hero_0_Level", {{"int", 1}}}}},
        {"a negative deck hero",
         {{"player1", {{"int", -1}}}, {"player2", {{"int", 0}}}},
         [](Loaded& l) { l.deck = {1, 0, 3}; },
         {"\"player1\" holds hero -1, no hero of the game; the deck takes hero 1 there"},
         {{"player1", {{"int", 1}}}, {"player2", {{"int", 0}}}, {"player3", {{"int", 3}}}}},
        {"three of the same hero",
         {{"player1", {{"int", 0}}}, {"player2", {{"int", 0}}}, {"player3", {{"int", 0}}}},
         [](Loaded& l) { l.deck = {0, 2, 1}; },
         {"\"player2\" holds hero 0, which an earlier slot holds; the deck takes hero 2 there",
          "\"player3\" holds hero 0, which an earlier slot holds; the deck takes hero 1 there"},
         {{"player1", {{"int", 0}}}, {"player2", {{"int", 2}}}, {"player3", {{"int", 1}}}}},
        // Nothing is owned: slot 1's own hero, then the first hero the deck lacks.
        {"a repeated hero when no hero is owned",
         {{"player1", {{"int", 4}}}, {"player2", {{"int", 4}}}, {"player3", {{"int", 1}}},
          {"Hero_0_Level", {{"int", 0}}}, {"Hero_1_Level", {{"int", 0}}}, {"Hero_2_Level", {{"int", 0}}}},
         [](Loaded& l) {
             // The stored deck is 4, 4, 1. The second 4 is the repeat, and player2's first-start
             // hero 2 is free, so it goes there although its level is 0.
             l.deck = {4, 2, 1};
             // The row stores no level for hero 4; being in the deck raises it from 0 to 1, and
             // the saved file must show that too.
             l.hero4Level = 1;  // in the deck, so owned
         },
         {"\"player2\" holds hero 4, which an earlier slot holds; the deck takes hero 2 there"},
         {{"player2", {{"int", 2}}}, {"Hero_2_Level", {{"int", 1}}}, {"Hero_4_Level", {{"int", 1}}}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new world and store for each row, so no repaired value reaches the next one.
        testing_support::TestWorld t;
        writeStoreValues(t.prefs.path(), row.stored);
        t.prefs.load();
        // Capturing starts after the store itself is read, so the lines collected come from
        // loading and running the scene.
        engine::LogCapture log;
        t.world->scenes().readBuildList();
        t.world->scenes().loadNow("HomeMenu");
        t.run(1);

        // The reference points into the world and must not be used once the entities are destroyed
        // below; loadedOf copies the numbers out before that.
        const game::GameStatus& gs = *t.world->findComponent<game::GameStatus>();
        Loaded expected = firstStart();
        row.loads(expected);
        const Loaded loaded = loadedOf(gs);
        EXPECT_EQ(loaded.xpLevel, expected.xpLevel);
        // Exact comparison of floats is sound here, as the values expected, 0 and 2000, have exact
        // float forms.
        EXPECT_EQ(loaded.currentXP, expected.currentXP);
        EXPECT_EQ(loaded.coins, expected.coins);
        EXPECT_EQ(loaded.lastLevelCosen, expected.lastLevelCosen);
        EXPECT_EQ(loaded.deck, expected.deck);
        EXPECT_EQ(loaded.stars1, expected.stars1);
        EXPECT_EQ(loaded.hero4Level, expected.hero4Level);

        std::vector<std::string> statusLines;
        for (const engine::LogCapture::Line& line : log.lines())
            if (line.text.starts_with(prefix)) {
                // Any line with the prefix must be an error, so a repair logged at a lower level
                // fails even when its text is right.
                EXPECT_EQ(line.level, engine::LogLevel::Error) << line.text;
                statusLines.push_back(line.text.substr(prefix.size()));
            }
        // Compares the whole list, so a missing, extra or reordered line fails, and a row with no
        // lines demands silence from the game status.
        EXPECT_EQ(statusLines, row.logged);

        // The scene has to end before the save, because the rows describe the file as it stands
        // after that.
        t.world->destroyAllForLoad(true);
        ASSERT_TRUE(t.prefs.save());
        const json saved = readStoreValues(t.prefs.path());
        // A key missing from the file reads as null, which differs from the expected object, so it
        // is reported as a mismatch under its name and not thrown as an exception.
        for (const auto& [key, entry] : row.saved.items()) EXPECT_EQ(saved.value(key, json()), entry) << key;
    }
}
