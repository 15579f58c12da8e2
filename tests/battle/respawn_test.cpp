// Dead units brought back, on a field with two hero respawn points, one enemy
// respawn point and one real unit of each side.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/respawn.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/data/scene_manager.h"
#include "support/test_world.h"
#include "units/health.h"
#include "units/hero_unit.h"

using namespace engine;
using game::Health;
using game::HeroUnit;
using game::Respawn;
using testing_support::TestWorld;

namespace {

const std::string kScene = ST_TEST_DATA "/battle/RespawnField.json";
// Seconds of game time. The tests wait slightly less or more than this (2.9 s or 3.05 s), so no
// check falls on the exact frame of the return.
constexpr float kRespawnTime = 3;
// Where a dead unit waits for its return. It is compared exactly, so it has to equal the place
// Respawn moves units to.
const Vec3 kParking{0.5f, 4.5f, 0};

// A death raises OnDeath, the subscription made in load() starts a respawn routine, and running
// the world's frames carries that routine to the return. A test has to call load() before it kills
// a unit: until then `respawn` is null and nothing listens. `world` is bound through `t`, so `t`
// must stay declared first.
struct RespawnTest : ::testing::Test {
    TestWorld t;
    World& world = *t.world;
    Respawn* respawn = nullptr;

    // `beforeStart` runs after the scene's creation hooks, before its start hooks.
    void load(const std::function<void()>& beforeStart = {}) {
        world.scenes().loadNow(kScene);
        if (beforeStart) beforeStart();
        // This frame runs the start hooks, so whatever `beforeStart` changed is in place before
        // them.
        t.run(1);
        respawn = Respawn::Instance(world);
        // A failed ASSERT returns from load() alone, and it needs a function returning void, so
        // load() cannot hand back a value.
        ASSERT_NE(respawn, nullptr);
        // The callback reads the member `respawn` at the time of death, so after a second load() a
        // death uses the new scene's instance.
        for (const char* name : {"Hero1", "Enemy1"}) {
            // What the battle manager does for a respawnable unit.
            listening.push_back(health(name).OnDeath.subscribe(
                [this](EntityRef unit) { respawn->startRoutine(Respawn::DieAndRespawn(unit, kRespawnTime)); }));
        }
    }

    // Tests look units up while they are dead, so this relies on allEntities() listing inactive
    // entities too. A wrong name throws, which fails the test at once.
    Entity& unit(const char* name) const {
        for (Entity* e : world.allEntities())
            if (e->name() == name) return *e;
        throw std::runtime_error(std::string("no entity ") + name);
    }
    Health& health(const char* name) const { return *unit(name).getComponentInChildren<Health>(); }
    void kill(const char* name) { health(name).TakeDamage(1000); }
    // The respawn point a returned unit stands at, by its shifted position.
    std::string pointOf(const char* name) const {
        // A returned unit stands 0.1 below and left of its point: a point at (1, 1) gives (0.9,
        // 0.9). The points' names are tried with that shift and a small tolerance.
        Vec3 at = unit(name).position();
        for (const char* point : {"HeroPointA", "HeroPointB", "EnemyPoint"}) {
            Vec3 p = unit(point).position();
            if (std::abs(at.x - (p.x - 0.1f)) < 1e-4f && std::abs(at.y - (p.y - 0.1f)) < 1e-4f) return point;
        }
        // Coordinates can never equal a point's name, so a unit standing elsewhere fails the
        // comparison and the message shows where it was.
        return fmt::format("({}, {})", at.x, at.y);
    }
    // Dies, waits out the respawn time and returns; gives the point it came back to.
    std::string dieAndReturn(const char* name) {
        kill(name);
        t.runSeconds(kRespawnTime + 0.05);
        EXPECT_TRUE(unit(name).activeSelf());
        return pointOf(name);
    }
    // Declared last and therefore destroyed first, while the world the connections belong to still
    // exists.
    std::vector<engine::Connection> listening;
};

}  // namespace

TEST_F(RespawnTest, ADeadUnitIsParkedThenReturnsAfterTheRespawnTimeWithFullHealth) {
    load();
    Entity& hero = unit("Hero1");
    int respawned = 0;
    engine::Connection heard = hero.getComponent<HeroUnit>()->OnRespawn.subscribe([&](EntityRef) { ++respawned; });
    // Read before the kill, as the health to compare with after the return.
    float full = health("Hero1").GetCurrentHealth();
    kill("Hero1");
    EXPECT_FALSE(hero.activeSelf());
    EXPECT_EQ(hero.position(), kParking);

    // 2.9 s here and 0.15 s below make 3.05 s, so the return must fall between the two checks.
    t.runSeconds(kRespawnTime - 0.1);
    EXPECT_FALSE(hero.activeSelf()) << "not before the respawn time";
    t.runSeconds(0.15);
    EXPECT_TRUE(hero.activeSelf());
    EXPECT_EQ(respawned, 1);
    EXPECT_EQ(health("Hero1").GetCurrentHealth(), full);
    std::string point = pointOf("Hero1");
    EXPECT_TRUE(point == "HeroPointA" || point == "HeroPointB") << point;
    EXPECT_EQ(hero.tag(), "HeroUnit") << "the start steps ran again";
}

TEST_F(RespawnTest, NoUnitReturnsWhileTheGameIsPaused) {
    load();
    kill("Enemy1");
    t.runSeconds(1);
    world.clock().setTimeScale(0);
    t.runSeconds(10);
    EXPECT_FALSE(unit("Enemy1").activeSelf());
    world.clock().setTimeScale(1);
    // Game time so far is 1 s before the pause and 1.9 s after it, 2.9 s in all. The 10 s at time
    // scale 0 add nothing, and the last 0.15 s pass the limit.
    t.runSeconds(1.9);
    EXPECT_FALSE(unit("Enemy1").activeSelf());
    t.runSeconds(0.15);
    EXPECT_TRUE(unit("Enemy1").activeSelf()) << "three seconds of game time in all";
}

TEST_F(RespawnTest, ReturnsAlternateBetweenTwoPointsAndRepeatTheOnlyPoint) {
    load();
    std::vector<std::string> heroPoints, enemyPoints;
    // Both sides take turns in one world, so a last index shared between them would show up as a
    // repeated hero point.
    for (int i = 0; i < 6; ++i) {
        heroPoints.push_back(dieAndReturn("Hero1"));
        enemyPoints.push_back(dieAndReturn("Enemy1"));
    }
    for (size_t i = 0; i < heroPoints.size(); ++i) {
        SCOPED_TRACE(fmt::format("return {}", i));
        EXPECT_TRUE(heroPoints[i] == "HeroPointA" || heroPoints[i] == "HeroPointB") << heroPoints[i];
        if (i > 0) {
            // With two points this means strict alternation, such as A, B, A, B; which one comes
            // first is left open.
            EXPECT_NE(heroPoints[i], heroPoints[i - 1]) << "never the same point twice in a row";
        }
        EXPECT_EQ(enemyPoints[i], "EnemyPoint");
    }
}

TEST_F(RespawnTest, AHeroAndAnEnemyDyingTogetherEachUseTheirOwnSide) {
    load();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(fmt::format("round {}", round));
        // Read before the kill, since dying moves the hero to the parking place. In round 0 the
        // hero has not returned yet and stands at no respawn point.
        std::string heroBefore = round == 0 ? "" : pointOf("Hero1");
        kill("Hero1");
        kill("Enemy1");
        // One wait covers both routines, so they overlap here instead of running one after the
        // other.
        t.runSeconds(kRespawnTime + 0.05);
        std::string hero = pointOf("Hero1");
        EXPECT_TRUE(hero == "HeroPointA" || hero == "HeroPointB") << hero;
        if (round > 0) {
            EXPECT_NE(hero, heroBefore) << "the enemy's return did not reset the heroes' last point";
        }
        EXPECT_EQ(pointOf("Enemy1"), "EnemyPoint");
        EXPECT_EQ(Respawn::shared(world).enemiesLastPosIndex, 0);
        // Ties the index to the order in which the points were collected: HeroPointA is 0 and
        // HeroPointB is 1.
        EXPECT_EQ(Respawn::shared(world).heroesLastPosIndex, hero == "HeroPointA" ? 0 : 1);
    }
}

// Regression: a side without respawn points divided by zero.
TEST_F(RespawnTest, ASideWithoutRespawnPointsGetsItsUnitBackWhereItDied) {
    // Switched off before the start hooks, so the point is not among those the enemies can use.
    load([this] { unit("EnemyPoint").setActive(false); });
    Vec3 diedAt = unit("Enemy1").position();
    // Created after load(), so the expected error has to come from the death or the return, not
    // from the scene's start.
    LogCapture log;
    kill("Enemy1");
    t.runSeconds(kRespawnTime + 0.05);
    EXPECT_TRUE(unit("Enemy1").activeSelf());
    // Compared with the place of death itself: this way back has no 0.1 shift.
    EXPECT_NEAR(unit("Enemy1").position().x, diedAt.x, 1e-4f);
    EXPECT_NEAR(unit("Enemy1").position().y, diedAt.y, 1e-4f);
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "Respawn: the scene 'RespawnField' has no \"RespawnEnemies\" point; 'Enemy1' returns where it died"))
        << log.joined();
    // rfind with position 0 tests for a prefix, so either hero point passes and plain coordinates
    // do not.
    EXPECT_EQ(dieAndReturn("Hero1").rfind("HeroPoint", 0), 0u) << "the other side is unaffected";
}

TEST_F(RespawnTest, ASpecialPositionReturnKeepsTheHealthAndSkipsTheParking) {
    load();
    Entity& hero = unit("Hero1");
    // The damage must leave the hero alive, or OnDeath would start the ordinary routine as well.
    health("Hero1").TakeDamage(4);
    float wounded = health("Hero1").GetCurrentHealth();
    Vec3 before = hero.position();
    // Started directly on a living unit, without a death, so the routine itself has to switch the
    // unit off.
    respawn->startRoutine(Respawn::DieAndRespawnSpecialPosition(hero.ref(), {1, 1}, kRespawnTime));
    EXPECT_FALSE(hero.activeSelf());
    EXPECT_EQ(hero.position(), before) << "no parking move";
    t.runSeconds(kRespawnTime + 0.05);
    EXPECT_TRUE(hero.activeSelf());
    // The requested 1 less the 0.1 shift.
    EXPECT_FLOAT_EQ(hero.position().x, 0.9f);
    EXPECT_FLOAT_EQ(hero.position().y, 0.9f);
    EXPECT_EQ(health("Hero1").GetCurrentHealth(), wounded);
}

// Run-wide as designed: the last indices (not the points: each scene finds
// its own) carry over from one battle scene of a world to the next.
TEST_F(RespawnTest, TheLastIndicesCarryOverToTheWorldsNextBattles) {
    // Taken once and used across several loads, so the shared state has to stay at the same
    // address for the life of the world.
    Respawn::Shared& state = Respawn::shared(world);
    load();
    for (int battle = 1; battle <= 3; ++battle) {
        SCOPED_TRACE(fmt::format("battle {}", battle));
        dieAndReturn("Hero1");
        int last = state.heroesLastPosIndex;
        load();
        EXPECT_EQ(state.heroesLastPosIndex, last) << "the scene load keeps it";
        // Two and not four: a load replaces the old scene's points instead of adding to them.
        EXPECT_EQ(state.respawnHeroesPrefabsArray.size(), 2u) << "the new scene's points";
        dieAndReturn("Hero1");
        // If the last battle ended on index 0, this return must use 1, and the other way round.
        EXPECT_NE(state.heroesLastPosIndex, last) << "the first return avoids the index the last battle used";
    }
}

// The points and last indices were statics: a second world's battle took the
// first one's points over, and a new world began with the old indices.
TEST_F(RespawnTest, ASecondWorldKeepsItsOwnPointsAndLastIndices) {
    load();
    std::string first = dieAndReturn("Hero1");
    TestWorld other;
    Respawn::Shared& theirs = Respawn::shared(*other.world);
    EXPECT_TRUE(theirs.respawnHeroesPrefabsArray.empty()) << "a new world starts afresh";
    EXPECT_EQ(theirs.heroesLastPosIndex, 0);
    other.world->scenes().loadNow(kScene);
    other.run(1);
    // Filled by the other world's own load; the same reference was empty a moment ago.
    EXPECT_EQ(theirs.respawnHeroesPrefabsArray.size(), 2u);

    CurrentWorld mine(world);  // the kill below runs outside this world's frames
    std::string second = dieAndReturn("Hero1");
    EXPECT_TRUE(second == "HeroPointA" || second == "HeroPointB") << "one of this world's points: " << second;
    EXPECT_NE(second, first) << "after this world's last point, not the other's";
}
