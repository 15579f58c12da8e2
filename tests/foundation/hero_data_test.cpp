// Hero data assets: the level rule read from the store on every call, the
// clamped price lists, the file format and the shipped hero files.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "foundation/hero_data.h"
#include "foundation/hero_data_manage.h"
#include "engine/data/assets.h"
#include "engine/data/scene_manager.h"
#include "engine/data/strings.h"
#include "support/test_world.h"

using game::Team;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

// Loads hero data assets, from JSON text written into a temporary folder or from the shipped
// files, puts levels into the test world's prefs and checks what the getters then give. The level
// lives in the prefs under a key made from the hero's id, not in the asset, so one loaded asset
// can be asked again after each change of level. Inside the tests the plain name HeroData means
// this fixture, which is why the class under test is written game::HeroData.
struct HeroData : ::testing::Test {
    TestWorld t;
    TempDir dir;

    // The cast gives null when the file loads as another kind of asset, so callers assert the
    // result before they use it.
    std::shared_ptr<game::HeroData> load(const std::string& name, const std::string& text) {
        return std::dynamic_pointer_cast<game::HeroData>(t.assets.loadDataAsset(dir.write(name, text).string()));
    }
    std::shared_ptr<game::HeroData> shipped(const std::string& relative) {
        return std::dynamic_pointer_cast<game::HeroData>(t.assets.loadDataAsset(relative));
    }
    // Writes straight to the prefs and not through the asset, so the getters are tested apart from
    // setHeroLevel. An empty optional deletes the key, which is not the same as storing 0: an
    // absent level reads back as -1, a stored 0 as 0.
    void storeLevel(int heroId, std::optional<int> level) {
        if (level)
            t.prefs.setInt(game::HeroData::levelKey(heroId), *level);
        else
            t.prefs.deleteKey(game::HeroData::levelKey(heroId));
    }
    // Loading one error: the message.
    std::string loadError(const std::string& text) {
        // A load that succeeds gives an empty string, in which none of the expected messages can
        // be found, so a missing error fails the test as a wrong one does.
        try {
            load("Bad.json", text);
        } catch (const engine::LoadError& e) {
            return e.what();
        }
        return "";
    }
};

// The figures and their gains have exact binary forms, so the tests can compare floats with
// EXPECT_EQ. Both price lists have three entries, which makes 3 the first level past the end.
const char* kKnight = R"({"type": "HeroData", "_heroId": 7, "_team": "EnemyUnit",
    "_damage": 10, "_levelUpGain_damage": 2, "_cooldown": 1.5, "_levelUpGain_cooldown": -0.25,
    "upgradeCosts": [100, 200, 300], "starsToUpgrade": [0, 4, 6]})";

}  // namespace

TEST_F(HeroData, LevelRuleReadsTheStoredLevelOnEveryCallAndTakesOneWhenAbsent) {
    std::shared_ptr<game::HeroData> knight = load("Knight.json", kKnight);
    ASSERT_TRUE(knight);
    EXPECT_EQ(knight->getTeam(), Team::EnemyUnit);
    // A figure is its base plus the gain times (level - 1): at level 3 damage is 10 + 2 x 2 = 14
    // and cooldown 1.5 - 2 x 0.25 = 1.0. The price is the list entry at the level itself, so level
    // 1 costs 200, and level 3, past the end, costs the last entry, 300.
    struct Case {
        std::optional<int> stored;
        float damage;
        float cooldown;
        int upgradeCost;
        int heroLevel;
    } cases[] = {
        {std::nullopt, 10, 1.5f, 200, -1},  // absent: level 1 for the rule, -1 for the level itself
        {1, 10, 1.5f, 200, 1},
        {3, 14, 1.0f, 300, 3},
        {0, 8, 1.75f, 100, 0},  // not yet bought: base minus one gain
    };
    for (const Case& c : cases) {
        storeLevel(7, c.stored);
        std::string row = c.stored ? "stored " + std::to_string(*c.stored) : std::string("absent");
        EXPECT_EQ(knight->getDamage(), c.damage) << row;
        EXPECT_EQ(knight->getCooldown(), c.cooldown) << row;
        EXPECT_EQ(knight->getUpgradeCost(), c.upgradeCost) << row;
        EXPECT_EQ(knight->getHeroLevel(), c.heroLevel) << row;
    }
}

TEST_F(HeroData, WithoutAStoreEveryLevelIsAbsent) {
    std::shared_ptr<game::HeroData> knight = load("Knight.json", kKnight);
    // Goes into t.prefs before the world lets go of it, so a 3 is there to be found if a getter
    // still reached the store. Damage 10 is the level 1 figure; level 3 would give 14.
    storeLevel(7, 3);
    t.world->setPrefs(nullptr);
    EXPECT_EQ(knight->getDamage(), 10);
    EXPECT_EQ(knight->getHeroLevel(), -1);
    knight->setHeroLevel(2);  // nowhere to write: nothing happens
    // With the store back the level is still 3, which shows that the 2 was dropped and not kept in
    // the asset for later.
    t.world->setPrefs(&t.prefs);
    EXPECT_EQ(knight->getHeroLevel(), 3);
}

TEST_F(HeroData, PriceListsAreClampedToTheirEndsAndThePastLastEntryIsTheMaximum) {
    std::shared_ptr<game::HeroData> knight = load("Knight.json", kKnight);
    // Level 2 already pays the last price but is not the maximum; that begins at 3, the number of
    // entries. Level -1 is stored as it is and only the lookup is clamped, to the first entry.
    struct Case {
        int stored;
        int upgradeCost;
        int starsToUpgrade;
        bool max;
    } cases[] = {
        {-1, 100, 0, false}, {0, 100, 0, false}, {2, 300, 6, false},
        {3, 300, 6, true},   {40, 300, 6, true},
    };
    for (const Case& c : cases) {
        knight->setHeroLevel(c.stored);
        EXPECT_EQ(knight->getUpgradeCost(), c.upgradeCost) << "level " << c.stored;
        EXPECT_EQ(knight->getStarsToUpgrade(), c.starsToUpgrade) << "level " << c.stored;
        EXPECT_EQ(knight->isMaxLevel(), c.max) << "level " << c.stored;
    }
    // 40 is the level of the last row, so this line depends on the order of the table.
    EXPECT_EQ(t.prefs.getInt("Hero_7_Level"), 40) << "setHeroLevel writes the hero's own key";
}

TEST_F(HeroData, EmptyLevelListsAndUnknownTeamsAreLoadErrorsNamingTheField) {
    struct Case {
        const char* fields;
        const char* error;
    } cases[] = {
        {R"("upgradeCosts": [])", "/upgradeCosts: expected an array with an entry for each level, got an array"},
        {R"("starsToUpgrade": [])", "/starsToUpgrade: expected an array with an entry for each level, got an array"},
        {R"("_team": "Heroes")", "/_team: expected one of HeroUnit, EnemyUnit, Other, got \"Heroes\""},
    };
    for (const Case& c : cases) {
        // Each row supplies a single field, so the error can only be about that one. The text is
        // searched for within the message, which leaves open what else the message says.
        std::string error = loadError(std::string(R"({"type": "HeroData", )") + c.fields + "}");
        EXPECT_NE(error.find(c.error), std::string::npos) << c.fields << "\n  gave: " << error;
    }
}

TEST_F(HeroData, ShippedHeroesStaySoundFromLevelZeroToTheirLastLevel) {
    // The names fit what the art draws (tools/art/units.py); the data names
    // a key of the string tables, read here in English.
    struct Case {
        const char* file;
        int id;
        Team team;
        const char* name;
    } cases[] = {
        {"data/heroes/Hero0.json", 0, Team::HeroUnit, "Candy Knight"},
        {"data/heroes/Hero1.json", 1, Team::HeroUnit, "Lollipop Mage"},
        {"data/heroes/Hero2.json", 2, Team::HeroUnit, "Gummy Brawler"},
        {"data/heroes/Hero3.json", 3, Team::HeroUnit, "Cupcake Archer"},
        {"data/heroes/Hero4.json", 4, Team::HeroUnit, "Jelly Healer"},
        {"data/heroes/Hero5.json", 5, Team::HeroUnit, "Chocolate Tank"},
        {"data/heroes/Enemy100.json", 100, Team::EnemyUnit, "Sour Imp"},
        {"data/heroes/Enemy101.json", 101, Team::EnemyUnit, "Licorice Brute"},
        {"data/heroes/Enemy102.json", 102, Team::EnemyUnit, "Hot Gumdrop"},
    };
    for (const Case& c : cases) {
        std::shared_ptr<game::HeroData> hero = shipped(c.file);
        ASSERT_TRUE(hero) << c.file;
        EXPECT_EQ(hero->getHeroId(), c.id) << c.file;
        EXPECT_EQ(hero->getTeam(), c.team) << c.file;
        EXPECT_EQ(engine::Strings::of(*t.world)->resolveIn("en", hero->getHeroName()), c.name) << c.file;
        // Starts at 0 because that is one gain below the base, the lowest point of a figure that
        // grows; a cooldown that shrinks is lowest at the last level. The loop has no bound of its
        // own and relies on isMaxLevel turning true.
        for (int level = 0;; ++level) {
            hero->setHeroLevel(level);
            std::string row = std::string(c.file) + " at level " + std::to_string(level);
            EXPECT_GT(hero->getMovementSpeed(), 0) << row;
            EXPECT_GT(hero->getMaxHealth(), 0) << row;
            EXPECT_GT(hero->getDamage(), 0) << row;
            EXPECT_GT(hero->getRange(), 0) << row;
            EXPECT_GT(hero->getCooldown(), 0) << row;
            EXPECT_GT(hero->getProjSpeed(), 0) << row;
            // Leaves only after the checks, so the maximum level is tested too.
            if (hero->isMaxLevel()) break;
        }
    }
}

TEST_F(HeroData, AHeroWithoutANameIsCalledByItsId) {
    // The knight's JSON has no name field, so the name is built from _heroId.
    EXPECT_EQ(load("Knight.json", kKnight)->getHeroName(), "Hero 7");
}

TEST_F(HeroData, AHeroCardInASceneReachesItsDataAsset) {
    t.world->scenes().loadNow(ST_TEST_DATA "/foundation/HeroCard.json");
    auto* card = t.world->findComponent<game::HeroDataManage>();
    ASSERT_TRUE(card);
    ASSERT_TRUE(card->GetData());
    // Compares the pointers, not the contents: loading the same path again must hand back the
    // asset the card already holds.
    EXPECT_EQ(card->GetData(), shipped("data/heroes/Hero3.json")) << "one asset per file, shared";
    EXPECT_EQ(card->GetData()->getStarsToBuy(), 3);
}
