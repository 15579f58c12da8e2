// The Duel scene from assets/: three heroes against three enemies, no
// orders, fought to the end headless.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/run_command.h"
#include "units/hero_unit_field.h"

using engine::Entity;
using hero_testing::controller;
using hero_testing::finder;
using hero_testing::health;
using hero_testing::movement;

namespace {

constexpr const char* kDuel = "scenes/Duel.json";

struct Duel {
    Duel() {
        t.world->scenes().loadNow(t.assets.fullPath(kDuel));
        for (Entity* e : t.world->allEntities())
            if (e->getComponent<game::HeroUnit>()) units.push_back(e);
    }

    int alive(const std::string& tag) const {
        int n = 0;
        for (Entity* u : units) n += u->activeSelf() && u->compareTag(tag);
        return n;
    }
    bool over() const { return alive("HeroUnit") == 0 || alive("EnemyUnit") == 0; }

    testing_support::TestWorld t;
    engine::LogCapture log;
    std::vector<Entity*> units;
};

// What a dead unit must look like: gone from the field, with no order, no
// watcher and no movement left behind.
void expectDeadAndQuiet(Entity& unit) {
    SCOPED_TRACE(unit.name());
    EXPECT_FALSE(unit.activeSelf());
    EXPECT_FALSE(controller(unit).GetHeroTargetObj().exists());
    EXPECT_FALSE(finder(unit).isScanning());
    EXPECT_FALSE(finder(unit).isTrackingIfTargetAlive());
    EXPECT_FALSE(movement(unit).IsObjOnMovment());
    EXPECT_LE(health(unit).GetCurrentHealth(), 0);
    EXPECT_EQ(controller(unit).deaths(), 1);
}

}  // namespace

TEST(HeroUnitDuel, TheDuelIsFoughtToTheEndAndEveryDeathLeavesAQuietUnit) {
    Duel d;
    ASSERT_EQ(d.units.size(), 6u);
    std::vector<Entity*> justDied;
    std::vector<engine::Connection> listening;
    for (Entity* u : d.units)
        listening.push_back(health(*u).OnDeath.subscribe([&justDied, u](engine::EntityRef) { justDied.push_back(u); }));
    d.t.run(1);
    size_t routinesAtStart = d.t.world->liveRoutineCount();
    int deaths = 0;

    bool ended = false;
    for (int frame = 0; frame < 60 * 60 && !ended; ++frame) {
        d.t.run(1);
        for (Entity* dead : justDied) expectDeadAndQuiet(*dead);
        deaths += static_cast<int>(justDied.size());
        justDied.clear();
        ended = d.over();
    }
    ASSERT_TRUE(ended) << "one side wins within a minute";
    EXPECT_GE(deaths, 3);

    // The winners stand and fire at nobody; nothing piles up while they do.
    d.t.runSeconds(1);
    size_t routinesAfter = d.t.world->liveRoutineCount();
    // Before the first shot each unit runs its re-evaluation only; so do the
    // winners once their enemies are gone.
    size_t winners = static_cast<size_t>(d.alive("HeroUnit") + d.alive("EnemyUnit"));
    EXPECT_EQ(routinesAfter * d.units.size(), routinesAtStart * winners);
    std::vector<int> shots;
    shots.reserve(d.units.size());  // the counters stay where the listeners point
    for (Entity* u : d.units) {
        if (!u->activeSelf()) continue;
        auto& count = shots.emplace_back(0);
        listening.push_back(
            u->getComponent<game::Skill>()->OnAttack.subscribe([&count](engine::EntityRef, engine::Vec3) { ++count; }));
    }
    d.t.runSeconds(5);
    for (int n : shots) EXPECT_EQ(n, 0);
    for (Entity* u : d.units) {
        if (u->activeSelf()) {
            EXPECT_FALSE(movement(*u).IsObjMoving()) << u->name();
        }
    }
    EXPECT_EQ(d.t.world->liveRoutineCount(), routinesAfter);
    // The engine may say that there is no sound device and which scene it
    // loaded; the battle says nothing.
    for (const auto& line : d.log.lines())
        EXPECT_TRUE(line.text.starts_with("No sound device") || line.text == "scene Duel loaded") << line.text;
}

TEST(HeroUnitDuel, TwoRunsOfTheDuelEndAlike) {
    auto outcome = [] {
        Duel d;
        d.t.runSeconds(30);
        std::vector<float> healths;
        for (Entity* u : d.units) healths.push_back(health(*u).GetCurrentHealth());
        return healths;
    };
    EXPECT_EQ(outcome(), outcome());
}

TEST(HeroUnitDuel, TheRunReportListsTheUnits) {
    testing_support::TempDir dir;
    std::string command = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ") + ST_BINARY + " --prefs " +
                          (dir.path() / "prefs.json").string() + " --headless --scene " + ST_ASSETS_DIR + "/" + kDuel +
                          " --seconds 60 --report - 2>/dev/null";
    testing_support::CommandResult run = testing_support::runCommand(command);
    ASSERT_EQ(run.status, 0) << run.out;

    nlohmann::json units = nlohmann::json::parse(run.out).at("units");
    ASSERT_EQ(units.size(), 6u);
    std::array<int, 2> deathsByTeam{}, killsByTeam{};
    for (const auto& u : units) {
        int id = u.at("id");
        std::string team = u.at("team");
        EXPECT_EQ(team, id < 100 ? "HeroUnit" : "EnemyUnit") << u.dump();
        EXPECT_EQ(u.at("deaths").get<int>() > 0, u.at("health").get<float>() <= 0) << u.dump();
        deathsByTeam[team == "HeroUnit" ? 0 : 1] += u.at("deaths").get<int>();
        killsByTeam[team == "HeroUnit" ? 0 : 1] += u.at("kills").get<int>();
    }
    EXPECT_TRUE(deathsByTeam[0] == 3 || deathsByTeam[1] == 3) << units.dump();
    // Every death here is a shot's: each counts once, for the shooter.
    EXPECT_EQ(killsByTeam[0], deathsByTeam[1]) << units.dump();
    EXPECT_EQ(killsByTeam[1], deathsByTeam[0]) << units.dump();
}
