// A whole battle in Level1, played by taps as a person would play it: look
// at the field, tap the hero nearest a sugar pickup that no enemy guards,
// tap the pickup, watch. The taps are recorded as an input script, and the
// game itself, run from the command line with that script and the same
// seed, plays the same battle to the same end.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "battle/battle_manager.h"
#include "battle/control_points_manager.h"
#include "battle/mouse_input_manager.h"
#include "battle/respawn.h"
#include "objectives/sugar_manager.h"
#include "engine/physics/collider.h"
#include "engine/core/entity.h"
#include "engine/input/input_script.h"
#include "engine/presentation/presentation.h"
#include "engine/data/scene_manager.h"
#include "sound/sound_manager.h"
#include "support/battle_world.h"
#include "support/run_command.h"
#include "support/test_world.h"
#include "units/health.h"
#include "units/hero_unit.h"

using namespace engine;
using game::BattleManager;
using game::ControlPointsManager;
using game::Health;
using game::HeroUnit;
using game::SugarManager;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

constexpr uint64_t kSeed = 6;
constexpr double kTapSettles = 0.45;    // a single tap is reported 0.3 s of real time after the press
constexpr double kLongestBattle = 110;  // the countdown ends a battle at 1:45 of game time
constexpr double kWalkAtMost = 4;       // seconds a hero is given to reach a pickup
constexpr float kGuardedPickup = 2;     // pickups this near an enemy are left alone
constexpr float kHeroUnderFire = 2.5f;  // a hero this near an enemy stays and shoots back

// What the player saw during the battle.
struct Seen {
    int tapSelections = 0;       // taps on a hero that made it the selected one
    int paidWalks = 0;           // taps on the ground that cost the selected hero's points
    std::vector<float> scores;   // the shared score after each change
    std::vector<int> scoreEnds;  // onGameScoreEnd
    bool endPanelOpen = false;
};

class Player {
public:
    TestWorld t;
    World& world = *t.world;
    std::string script;  // every tap so far, as the command line takes them
    Seen seen;

    Player() {
        world.scenes().readBuildList();
        world.random().reseed(kSeed);
        world.scenes().loadNow("Level1");
        for (int slot = 0; slot < 3; ++slot) t.prefs.setInt(fmt::format("player{}", slot + 1), slot);
    }

    BattleManager& manager() const { return *BattleManager::Instance(world); }
    bool endPanelOpen() const {
        for (Entity* e : world.allEntities())
            if (e->name() == "EndPanel") return e->activeSelf();
        return false;
    }

    void playBattle() {
        t.run(1);
        watch();
        t.runSeconds(3.2);  // the start countdown holds the game
        while (!endPanelOpen() && world.clock().gameClock() < kLongestBattle) playMove();
        seen.endPanelOpen = endPanelOpen();
        t.runSeconds(0.5);
    }

private:
    // A hero on its way to a pickup.
    struct Errand {
        EntityRef hero;
        EntityRef pickup;
        double until;  // game clock: given up after this
    };

    float heroPoints() const { return world.findComponent<ControlPointsManager>()->GetTeamBalance(0); }
    EntityRef selected() const { return manager().currentUnit()->entityRef(); }

    void watch() {
        auto& sugar = *world.findWithTag("SugarManager")->getComponent<SugarManager>();
        listening.push_back(sugar.OnScoreChange.subscribe([this](float score) { seen.scores.push_back(score); }));
        listening.push_back(manager().onGameScoreEnd.subscribe([this](int score) { seen.scoreEnds.push_back(score); }));
    }

    void tap(Vec2 at) {
        std::string line = fmt::format(R"({{"frame": {}, "pointer": "tap", "world": [{}, {}]}})",
                                       world.clock().frameCount() + 1, at.x, at.y);
        script += line + "\n";
        Presentation::of(world).playScript(InputScript::parse(line, "player"));
        t.runSeconds(kTapSettles);
    }

    // Not yet touched and not flying to the score.
    static bool lies(EntityRef pickup) {
        auto* area = pickup ? pickup->getComponent<CircleCollider2D>() : nullptr;
        return area && area->enabled() && area->isTrigger();
    }
    std::vector<EntityRef> lyingPickups() const {
        std::vector<EntityRef> lying;
        for (Entity* e : world.findAllWithTag("Hill"))
            if (lies(e->ref())) lying.push_back(e->ref());
        return lying;
    }
    bool nearAnEnemy(Vec3 at, float distance) const {
        for (Entity* enemy : world.findAllWithTag("EnemyUnit"))
            if ((enemy->position() - at).magnitude() < distance) return true;
        return false;
    }
    bool onAnErrand(EntityRef hero) const {
        return std::any_of(errands_.begin(), errands_.end(), [&](const Errand& e) { return e.hero == hero; });
    }
    bool claimed(EntityRef pickup) const {
        return std::any_of(errands_.begin(), errands_.end(), [&](const Errand& e) { return e.pickup == pickup; });
    }
    EntityRef nearestFreeHero(Vec3 to) const {
        EntityRef nearest;
        float best = std::numeric_limits<float>::max();
        for (EntityRef hero : manager().getHeroes()) {
            bool free = hero && hero->activeInHierarchy() && !onAnErrand(hero);
            if (!free || nearAnEnemy(hero->position(), kHeroUnderFire)) continue;
            if (float d = (hero->position() - to).magnitude(); d < best) best = d, nearest = hero;
        }
        return nearest;
    }

    // Selects the hero by tapping it, then taps the pickup; true when the walk was paid.
    bool send(EntityRef hero, EntityRef pickup) {
        if (selected() != hero) {
            tap({hero->position().x, hero->position().y});
            if (!hero || selected() != hero) return false;
            ++seen.tapSelections;
        }
        if (!lies(pickup)) return false;
        float before = heroPoints();
        tap({pickup->position().x, pickup->position().y});
        bool paid = heroPoints() < before;
        seen.paidWalks += paid;
        return paid;
    }

    // One look at the field: every lying pickup that nobody walks to and no
    // enemy guards gets the nearest free hero.
    void playMove() {
        double now = world.clock().gameClock();
        std::erase_if(errands_, [&](const Errand& e) {
            return !lies(e.pickup) || !e.hero || !e.hero->activeInHierarchy() || now > e.until;
        });
        for (EntityRef pickup : lyingPickups()) {
            if (!lies(pickup) || claimed(pickup) || nearAnEnemy(pickup->position(), kGuardedPickup)) continue;
            EntityRef hero = nearestFreeHero(pickup->position());
            if (!hero) break;
            if (send(hero, pickup)) errands_.push_back({hero, pickup, world.clock().gameClock() + kWalkAtMost});
            if (endPanelOpen()) return;
        }
        t.runSeconds(0.2);
    }

    std::vector<Errand> errands_;
    std::vector<engine::Connection> listening;
};

using RunResult = testing_support::CommandResult;

RunResult runGame(const std::string& args) {
    std::string command = std::string(ST_BINARY) + " " + args + " 2>&1";
    return testing_support::runCommand(command);
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(Level1Battle, TappedHeroesCollectSugarUntilTheScoreReachesOneHundredAndTheCommandLinePlaysItAlike) {
    Player player;
    player.playBattle();
    const Seen& seen = player.seen;

    EXPECT_GE(seen.tapSelections, 2) << "heroes were selected by tapping them";
    EXPECT_GE(seen.paidWalks, 5) << "and sent onto pickups, each order paid";
    int rises = 0;
    for (size_t i = 0; i < seen.scores.size(); ++i) rises += seen.scores[i] > (i ? seen.scores[i - 1] : 0);
    EXPECT_GE(rises, 5) << "heroes' pickups moved the score up";
    EXPECT_TRUE(seen.endPanelOpen);
    // Each score change at or beyond the end raises it: a second pickup
    // touched in the step that ends the battle raises it once more.
    ASSERT_FALSE(seen.scoreEnds.empty());
    for (int end : seen.scoreEnds) EXPECT_GE(end, 100);
    EXPECT_GE(player.manager().currentGameScore(), 100);
    EXPECT_EQ(player.world.clock().timeScale(), 0) << "the end panel stopped the game";

    TempDir dir;
    std::filesystem::path input = dir.write("taps.jsonl", player.script);
    std::filesystem::path prefs =
        dir.write("prefs.json",
                  R"({"version": 1, "values": {"player1": {"int": 0}, "player2": {"int": 1}, "player3": {"int": 2}}})");
    std::filesystem::path log = dir.path() / "L";
    std::filesystem::path report = dir.path() / "report.json";
    RunResult run = runGame(fmt::format("--headless --scene Level1 --seed {} --input {} --log {} --prefs {} "
                                        "--frames {} --report {}",
                                        kSeed, input.string(), log.string(), prefs.string(),
                                        player.world.clock().frameCount(), report.string()));
    ASSERT_EQ(run.status, 0) << run.out;
    nlohmann::json r = nlohmann::json::parse(readFile(report));
    EXPECT_EQ(r["scene"], "Level1");
    EXPECT_EQ(r["game_clock"].get<double>(), player.world.clock().gameClock()) << "the end panel stopped it alike";
    EXPECT_EQ(r["battle"]["score"].get<float>(), player.manager().currentGameScore());
    EXPECT_EQ(r["battle"]["selected"], player.manager().currentUnit()->entity().name());
    EXPECT_EQ(r["battle"]["outcome"], "won");
    EXPECT_EQ(r["battle"]["stars"], 3) << "a score end always gives three stars";
    EXPECT_GT(r["battle"]["seconds_left"].get<int>(), 0);
    EXPECT_EQ(readFile(log).find("error:"), std::string::npos) << readFile(log);

    nlohmann::json store = nlohmann::json::parse(runGame("--dump-prefs --prefs " + prefs.string()).out);
    EXPECT_EQ(store["playedlevel1"], 1) << store.dump();
    EXPECT_EQ(store["starslevel1"], 3);
    EXPECT_EQ(store["coins"], 200) << "the three-star reward of the level's data";

    std::filesystem::path again = dir.path() / "again.json";
    std::filesystem::path freshPrefs =
        dir.write("fresh.json",
                  R"({"version": 1, "values": {"player1": {"int": 0}, "player2": {"int": 1}, "player3": {"int": 2}}})");
    ASSERT_EQ(runGame(fmt::format("--headless --scene Level1 --seed {} --input {} --prefs {} --frames {} --report {}",
                                  kSeed, input.string(), freshPrefs.string(), player.world.clock().frameCount(),
                                  again.string()))
                  .status,
              0);
    EXPECT_EQ(readFile(again), readFile(report)) << "same seed, same input: the same battle";
}

// Nobody taps: the enemies and the clock decide, and a lost battle records
// nothing and pays nothing.
TEST(Level1Battle, AnIdlePlayersBattleIsDecidedAndALossLeavesTheProgressAsItWas) {
    TempDir dir;
    std::filesystem::path prefs = dir.path() / "prefs.json";
    std::filesystem::path report = dir.path() / "report.json";
    ASSERT_EQ(runGame(fmt::format("--headless --scene Level1 --seed {} --seconds 200 --prefs {} --report {}", kSeed,
                                  prefs.string(), report.string()))
                  .status,
              0);
    nlohmann::json battle = nlohmann::json::parse(readFile(report))["battle"];
    ASSERT_NE(battle["outcome"], "none") << battle.dump();
    nlohmann::json store = nlohmann::json::parse(runGame("--dump-prefs --prefs " + prefs.string()).out);
    if (battle["outcome"] == "lost") {
        EXPECT_EQ(store["playedlevel1"], 0) << store.dump();
        EXPECT_EQ(store["starslevel1"], 0);
        EXPECT_EQ(store["coins"], 0);
    } else {
        EXPECT_EQ(store["playedlevel1"], 1) << store.dump();
    }
}

// Respawnable units hand their deaths to the battle manager, which brings
// them back at their own side's points.
TEST(Level1Battle, DeadHeroesAndEnemiesComeBackAtTheirSidesRespawnPoints) {
    TestWorld t;
    World& world = *t.world;
    world.scenes().readBuildList();
    world.scenes().loadNow("Level1");
    t.runSeconds(3.2);  // the start countdown
    struct Case {
        EntityRef unit;
        const char* points;
    };
    const Case cases[] = {{BattleManager::Instance(world)->getHeroes().front(), "RespawnHeroes"},
                          {world.findByName("Enemy100")->ref(), "RespawnEnemies"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        c.unit->getComponentInChildren<Health>()->TakeDamage(100000);
        t.run(1);
        EXPECT_FALSE(c.unit->activeInHierarchy());
        t.runSeconds(3.1);
        ASSERT_TRUE(c.unit->activeInHierarchy()) << "back after the respawn time";
        bool atAPoint = false;
        for (Entity* point : world.findAllWithTag(c.points))
            atAPoint |= (point->position() + Vec3{-0.1f, -0.1f, 0} - c.unit->position()).magnitude() < 0.5f;
        EXPECT_TRUE(atAPoint);
        EXPECT_GT(c.unit->getComponentInChildren<Health>()->GetCurrentHealth(), 0);
    }
}

// Two battles side by side, as a simulator beside the game would run them:
// each reaches the managers of its own world through their instances.
TEST(Level1SideBySide, EachBattleReachesItsOwnManagers) {
    testing_support::BattleWorld a, b;
    std::array<World*, 2> worlds{a.world.get(), b.world.get()};
    for (World* w : worlds) w->scenes().loadNow("Level1");
    for (int frame = 0; frame < 240; ++frame)
        for (World* w : worlds) w->runFrame(1.0 / 60);
    for (World* w : worlds) {
        SCOPED_TRACE(w == worlds[0] ? "the first world" : "the second world");
        auto inWorld = [w](const Component* c) { return c && &c->world() == w; };
        EXPECT_TRUE(inWorld(BattleManager::Instance(*w)));
        EXPECT_TRUE(inWorld(game::Respawn::Instance(*w)));
        EXPECT_TRUE(inWorld(game::MouseInputManager::Instance(*w)));
        EXPECT_TRUE(inWorld(game::SoundManager::Instance(*w)));
        ASSERT_TRUE(BattleManager::Instance(*w));
        EXPECT_EQ(BattleManager::Instance(*w)->getHeroes().size(), 3u);
        for (EntityRef hero : BattleManager::Instance(*w)->getHeroes()) EXPECT_TRUE(hero.exists());
    }
}
