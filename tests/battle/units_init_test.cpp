// The battle set-up on a small field with three start points: heroes created
// from the deck and the hero pool, handed to the battle manager; and the
// pool's look-up by hero id.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/battle_manager.h"
#include "battle/heroes_pool.h"
#include "engine/data/assets.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/data/entity_spec.h"
#include "engine/data/scene_manager.h"
#include "progress/game_status.h"
#include "support/test_world.h"
#include "units/hero_unit.h"

using namespace engine;
using game::BattleManager;
using game::HeroesPool;
using game::HeroUnit;
using testing_support::TestWorld;

namespace {

const std::string kScene = ST_TEST_DATA "/manager/SetUpField.json";
// This order only decides which points start() switches off. It is not the numbering of
// startPointOf, which follows the engine's tag search.
const std::vector<std::string> kStartPoints{"StartA", "StartB", "StartC"};

struct UnitsInitTest : ::testing::Test {
    TestWorld t;
    World& world = *t.world;
    // Open for the whole test, so counts on it include each call of start().
    LogCapture log;

    // Loads the field with only the first `startPoints` start points and runs
    // its start hooks; gives the heroes the battle manager received.
    std::vector<EntityRef> start(const std::vector<int>& deck, size_t startPoints = 3, uint64_t seed = 1) {
        world.random().reseed(seed);
        world.scenes().loadNow(kScene);
        // Into the loaded status, as the collection changes it: a load puts a
        // stored deck of unknown heroes right, and these cases are about the
        // set-up's own look-up in the pool.
        auto* status = world.findComponent<game::GameStatus>();
        heardStatus = status->GameStatusUpdate.subscribe([status, deck](bool) {
            for (size_t i = 0; i < deck.size(); ++i) status->deckPlayers[i] = deck[i];
        });
        for (size_t i = startPoints; i < kStartPoints.size(); ++i) world.findByName(kStartPoints[i])->setActive(false);
        t.run(1);
        return BattleManager::Instance(world)->getHeroes();
    }
    static int idOf(EntityRef hero) { return hero->getComponent<HeroUnit>()->getId(); }
    std::vector<int> idsOf(const std::vector<EntityRef>& heroes) const {
        std::vector<int> ids;
        for (EntityRef hero : heroes) ids.push_back(idOf(hero));
        return ids;
    }
    // The index, in the engine's order of tagged entities, of the start point
    // the hero stands on (position and rotation); -1 for none.
    int startPointOf(EntityRef hero) const {
        std::vector<Entity*> points = world.findAllWithTag("StartPosHeroes");
        for (size_t i = 0; i < points.size(); ++i)
            if ((points[i]->position() - hero->position()).magnitude() < 1e-4f &&
                std::abs(points[i]->rotation() - hero->rotation()) < 1e-3f)
                return static_cast<int>(i);
        return -1;
    }
    // The log holds an error line containing `text`.
    static bool loggedError(const LogCapture& log, const std::string& text) {
        for (const LogCapture::Line& line : log.lines())
            if (line.level == LogLevel::Error && line.text.find(text) != std::string::npos) return true;
        return false;
    }
    // True when `ids` is `deck` rotated by some offset.
    static bool isRotationOf(const std::vector<int>& ids, const std::vector<int>& deck) {
        for (size_t offset = 0; offset < deck.size(); ++offset) {
            std::vector<int> rotated;
            for (size_t i = 0; i < deck.size(); ++i) rotated.push_back(deck[(offset + i) % deck.size()]);
            if (rotated == ids) return true;
        }
        return false;
    }
    engine::Connection heardStatus;
};

}  // namespace

TEST_F(UnitsInitTest, AFullDeckOnThreeStartPointsGivesEachHeroItsOwnPointInDeckOrderWrapped) {
    const std::vector<int> deck{2, 0, 1};
    std::set<int> firstHeroes;
    // Each seed loads the scene afresh, so the rounds share nothing but the fixture's log and the
    // set of first heroes.
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(fmt::format("seed {}", seed));
        std::vector<EntityRef> heroes = start(deck, 3, seed);
        ASSERT_EQ(heroes.size(), 3u);
        EXPECT_TRUE(isRotationOf(idsOf(heroes), deck)) << fmt::format("{}", fmt::join(idsOf(heroes), ", "));
        for (size_t i = 0; i < heroes.size(); ++i) {
            int here = startPointOf(heroes[i]);
            // An assert, since -1 would pass as a neighbour of point 0 in the comparison below.
            ASSERT_GE(here, 0) << "hero " << i << " is on no start point";
            if (i > 0) {
                // The remainder lets the last point be followed by the first: after point 2 comes
                // (2 + 1) % 3 = 0. The first hero's point itself may be any of the three.
                EXPECT_EQ(here, (startPointOf(heroes[i - 1]) + 1) % 3) << "consecutive heroes, consecutive points";
            }
        }
        EXPECT_EQ(BattleManager::Instance(world)->currentUnit()->entityRef(), heroes[0]) << "the first created is selected";
        firstHeroes.insert(idOf(heroes[0]));
    }
    // One seed proves nothing about chance, so the eight rounds together must show at least two
    // different first heroes.
    EXPECT_GT(firstHeroes.size(), 1u) << "the first hero is a random member of the deck";
    EXPECT_EQ(log.errorCount(), 0u) << log.joined();
}

TEST_F(UnitsInitTest, FewerStartPointsThanHeroesAreReusedInTurn) {
    for (uint64_t seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(fmt::format("seed {}", seed));
        std::vector<EntityRef> heroes = start({0, 1, 2}, 2, seed);
        // Guards the reads of the first three entries below.
        ASSERT_EQ(heroes.size(), 3u);
        std::vector<int> points;
        for (EntityRef hero : heroes) points.push_back(startPointOf(hero));
        for (int p : points) EXPECT_TRUE(p == 0 || p == 1) << p;
        EXPECT_NE(points[0], points[1]);
        // With two points the places go 0, 1, 0 or 1, 0, 1, depending on where the first hero
        // lands.
        EXPECT_EQ(points[2], points[0]) << "the third hero goes back to the first hero's point";
    }
}

TEST_F(UnitsInitTest, AMissingHeroIdLogsItsErrorAndTheOthersCome) {
    std::vector<EntityRef> heroes = start({0, 7, 2});
    // A count and not a mere search, so a second look-up of the missing id would fail the test.
    EXPECT_EQ(log.count(LogLevel::Error, "Could not find a hero with id: 7"), 1u) << log.joined();
    ASSERT_EQ(heroes.size(), 2u);
    std::vector<int> ids = idsOf(heroes);
    // The first hero is drawn at random, so the two may come in either order. Sorting leaves only
    // the question of who came.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{0, 2}));
    EXPECT_EQ(BattleManager::Instance(world)->currentUnit()->entityRef(), heroes[0]);
}

// Each of these used to end in a division by zero or a hero read from an
// empty list; now the scene is named and the battle runs on.
TEST_F(UnitsInitTest, SetUpWithoutAPieceLogsTheSceneAndTheBattleRunsOn) {
    struct Case {
        const char* what;
        std::vector<int> deck;
        size_t startPoints;
        const char* error;
    };
    // Each case takes away one piece and leaves the other whole: a good deck without points, then
    // all points with ids the pool does not have.
    const Case cases[] = {
        {"no start point", {0, 1, 2}, 0, "has no \"StartPosHeroes\" point; no hero is created"},
        {"every deck id missing", {7, 8, 9}, 3, "no hero was handed over in the scene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A capture for each case, so an error logged in the first cannot satisfy the second.
        LogCapture caseLog;
        std::vector<EntityRef> heroes = start(c.deck, c.startPoints);
        EXPECT_TRUE(heroes.empty());
        EXPECT_EQ(BattleManager::Instance(world)->currentUnit(), nullptr);
        EXPECT_TRUE(loggedError(caseLog, c.error)) << caseLog.joined();
        // A check of its own: an error line that names the scene in quotes is enough, whichever of
        // them it is.
        EXPECT_TRUE(loggedError(caseLog, "'SetUpField'")) << "the scene is named: " << caseLog.joined();
        // About sixty frames without a selected unit, since trouble with an empty battle may only
        // show up in a later update.
        t.runSeconds(1);
        EXPECT_EQ(world.scenes().activeName(), "SetUpField");
    }
}

TEST_F(UnitsInitTest, WithoutAGameStatusNoHeroIsCreated) {
    // Loaded by hand, because start() runs the first frame itself and leaves no moment to switch
    // the status off.
    world.scenes().loadNow(kScene);
    Entity* status = world.findByName("GameStatus");
    status->setActive(false);
    t.run(1);
    EXPECT_TRUE(BattleManager::Instance(world)->getHeroes().empty());
    EXPECT_TRUE(loggedError(log, "UnitsInit: no GameStatus in the scene 'SetUpField'")) << log.joined();
}

TEST_F(UnitsInitTest, ThePoolFindsTemplatesByHeroIdAndListsItselfOnlyForABrokenEntry) {
    auto pool = std::dynamic_pointer_cast<HeroesPool>(t.assets.loadDataAsset("data/pools/HeroesPool.json"));
    ASSERT_TRUE(pool);
    for (int id : {0, 1, 2}) {
        TemplateRef found = pool->getHeroById(id, t.assets);
        ASSERT_TRUE(found) << id;
        EXPECT_EQ(found.ptr->root.name, fmt::format("Hero{}", id));
    }
    EXPECT_FALSE(pool->getHeroById(42, t.assets));
    EXPECT_TRUE(log.lines().empty()) << "an id that no template has is no error: " << log.joined();

    // Hero0, a pickup without a controller, an empty entry, Hero1.
    auto broken =
        std::dynamic_pointer_cast<HeroesPool>(t.assets.loadDataAsset(ST_TEST_DATA "/manager/BrokenPool.json"));
    ASSERT_TRUE(broken);
    EXPECT_TRUE(broken->getHeroById(0, t.assets)) << "found before the broken entry is reached";
    EXPECT_TRUE(log.lines().empty()) << log.joined();
    EXPECT_FALSE(broken->getHeroById(1, t.assets));
    ASSERT_EQ(log.lines().size(), 1u) << log.joined();
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_EQ(log.lines()[0].text.rfind("Error, Could not find Hero with the id: 1\n Heroes in the pool:\n"
                                        "Hero0\nSugar5\nnull\nHero1\n\n Addition information:\n",
                                        0),
              0u)
        << log.lines()[0].text;
    EXPECT_NE(log.lines()[0].text.find("has no HeroUnit"), std::string::npos) << log.lines()[0].text;
}
