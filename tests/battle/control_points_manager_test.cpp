// Orders paid from the command points, on a small scene with real units:
// Hero1 costs 5, Hero2 costs 0, Enemy1 costs 3; each pool holds 10.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <string>
#include <vector>

#include "battle/control_points_manager.h"
#include "battle/mouse_input_manager.h"
#include "engine/data/assets.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/presentation/presentation.h"
#include "engine/data/scene_manager.h"
#include "support/test_world.h"
#include "units/health.h"
#include "units/hero_unit.h"

using namespace engine;
using game::ControlPointsManager;
using game::Health;
using game::HeroUnit;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

// Loaded by its file path rather than by a level name, so the fixture reads no build list first.
const std::string kScene = ST_ASSETS_DIR "/scenes/InputTest.json";
// The team numbers the pool is asked with; the refusal line in the log prints the same number, as
// in "Team 0".
constexpr int kHeroes = 0, kEnemies = 1;

struct ControlPointsTest : ::testing::Test {
    TestWorld t;
    // Bound to the world inside t, so t must stay declared above it: members are initialised in
    // the order of their declaration.
    World& world = *t.world;
    ControlPointsManager* pool = nullptr;
    Entity* marker = nullptr;

    // GoogleTest builds a new fixture for each test, so no test sees points spent or a marker
    // shown by another.
    ControlPointsTest() {
        world.scenes().loadNow(kScene);
        t.run(1);  // the units take their teams from their hero data in their start hooks
        pool = world.findByName("ControlPointsManager")->getComponent<ControlPointsManager>();
        for (Entity* e : world.allEntities())  // the marker is inactive, out of reach of findByName
            if (e->name() == "NoPointsMarker") marker = e;
    }

    HeroUnit& unit(const char* name) { return *world.findByName(name)->getComponent<HeroUnit>(); }
    // A ref can be compared and asked whether its entity still exists, so tests can hold one past
    // the entity's end. The lookup itself needs an active entity of that name.
    EntityRef ref(const char* name) { return world.findByName(name)->ref(); }
    // Two orders of Hero1 empty the heroes' pool.
    void spendHeroPool() {
        // The last argument is false for an order of the player and true for one of the AI; it
        // decides whether a lack of points is shown. Both orders cost 5, so 10 - 5 - 5 = 0, and
        // Hero1 is left walking to the second point. A failed ASSERT here leaves only this helper,
        // and the calling test goes on.
        ASSERT_TRUE(pool->CommandGoTo(unit("Hero1"), {1, 0}, false));
        ASSERT_TRUE(pool->CommandGoTo(unit("Hero1"), {1, -1}, false));
    }
};

}  // namespace

TEST_F(ControlPointsTest, BothPoolsStartFullAndOtherTeamNumbersHaveNoBalance) {
    struct Row {
        int team;
        float balance;
    };
    // 2, -1 and 7 lie outside the two pools on either side; each must read as 0, not as a
    // neighbour's balance.
    for (Row row : {Row{kHeroes, 10}, Row{kEnemies, 10}, Row{2, 0}, Row{-1, 0}, Row{7, 0}}) {
        SCOPED_TRACE(fmt::format("team {}", row.team));
        EXPECT_EQ(pool->GetTeamBalance(row.team), row.balance);
    }
}

TEST_F(ControlPointsTest, AnOrderCostingTheWholeBalanceLeavesZeroAndTheNextGoToShowsTheMarkerAtThePoint) {
    // Opened before the spending, so the empty log below covers the two paid orders as well as the
    // refused one.
    LogCapture log;
    spendHeroPool();
    // An exact comparison holds because no frame has run since the orders, so nothing has been
    // refilled.
    EXPECT_EQ(pool->GetTeamBalance(kHeroes), 0.0f);
    EXPECT_FALSE(marker->activeSelf());

    EXPECT_FALSE(pool->CommandGoTo(unit("Hero1"), {-1.5f, 1}, false));
    EXPECT_EQ(pool->GetTeamBalance(kHeroes), 0.0f);
    EXPECT_TRUE(marker->activeInHierarchy());
    EXPECT_EQ(marker->position(), (Vec3{-1.5f, 1, 0}));
    EXPECT_TRUE(log.lines().empty()) << "a failed go-to writes nothing: " << log.joined();

    // Five seconds refill about 5 points, the price of Hero1. A refused order kept for later could
    // then be paid and would draw the hero to (-1.5, 1), so the position also shows that it was
    // dropped.
    t.runSeconds(5);
    Vec3 at = world.findByName("Hero1")->position();
    EXPECT_NEAR(at.x, 1, 0.25f) << "the refused order left the paid one running";
    EXPECT_NEAR(at.y, -1, 0.25f);
}

TEST_F(ControlPointsTest, ThePoolRefillsOnePointPerGameSecondUpToItsSize) {
    spendHeroPool();
    t.run(60);
    // Sixty frames are one second at normal speed. The refill adds up in small float steps, hence
    // the tolerance.
    EXPECT_NEAR(pool->GetTeamBalance(kHeroes), 1, 1e-4);
    EXPECT_EQ(pool->GetTeamBalance(kEnemies), 10) << "a full pool stays at its size";

    world.clock().setTimeScale(0);
    t.run(60);
    EXPECT_NEAR(pool->GetTeamBalance(kHeroes), 1, 1e-4) << "nothing while paused";

    world.clock().setTimeScale(0.5f);
    t.run(60);
    // Sixty frames at half speed are half a game second: 1 + 0.5 = 1.5.
    EXPECT_NEAR(pool->GetTeamBalance(kHeroes), 1.5, 1e-4);

    world.clock().setTimeScale(1);
    // 1.5 + 12 would be 13.5, so the refill has to be cut off at 10, which is why the check below
    // can be exact.
    t.runSeconds(12);
    EXPECT_EQ(pool->GetTeamBalance(kHeroes), 10) << "stops exactly at the pool size";
}

TEST_F(ControlPointsTest, TeamsNeverSharePoints) {
    EXPECT_TRUE(pool->CommandGoTo(unit("Enemy1"), {0, -1}, true));
    EXPECT_EQ(pool->GetTeamBalance(kEnemies), 7);
    EXPECT_EQ(pool->GetTeamBalance(kHeroes), 10);
    EXPECT_TRUE(pool->CommandSetTargetToAttack(unit("Hero1"), ref("Enemy1"), false));
    EXPECT_EQ(pool->GetTeamBalance(kHeroes), 5);
    EXPECT_EQ(pool->GetTeamBalance(kEnemies), 7);
}

TEST_F(ControlPointsTest, APaidAttackOrderSendsTheUnitAfterItsTarget) {
    EXPECT_TRUE(pool->CommandSetTargetToAttack(unit("Hero1"), ref("Enemy1"), false));
    // The target is set by the order itself, before any frame runs.
    EXPECT_EQ(unit("Hero1").GetHeroTargetObj(), ref("Enemy1"));
    Health* enemyHealth = world.findByName("Enemy1")->getComponentInChildren<Health>();
    float before = enemyHealth->GetCurrentHealth();
    t.runSeconds(4);
    EXPECT_LT(enemyHealth->GetCurrentHealth(), before) << "the hero came within range and hit the enemy";
}

TEST_F(ControlPointsTest, AFailedPlayerAttackLogsTheLineAndShowsTheMarkerAboveTheTarget) {
    spendHeroPool();
    LogCapture log;
    EXPECT_FALSE(pool->CommandSetTargetToAttack(unit("Hero1"), ref("Enemy1"), false));
    EXPECT_EQ(log.count(LogLevel::Message, "Team 0 not enough Points: 0, cost: 5"), 1u) << log.joined();
    EXPECT_TRUE(marker->activeInHierarchy());
    Vec3 at = marker->position();
    EXPECT_FLOAT_EQ(at.x, 0);
    // Enemy1 stands at y = -2.5 and no frame has moved it; the marker goes 0.3 above it, at -2.2.
    EXPECT_FLOAT_EQ(at.y, -2.5f + 0.3f);
    EXPECT_FLOAT_EQ(at.z, 0);
    EXPECT_FALSE(unit("Hero1").GetHeroTargetObj().exists()) << "the unit keeps its go-to order";
}

TEST_F(ControlPointsTest, FailedAIOrdersShowAndWriteNothing) {
    // Three orders at 3 points leave 10 - 9 = 1, too little for a fourth.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(pool->CommandGoTo(unit("Enemy1"), {0, -1}, true));
    EXPECT_EQ(pool->GetTeamBalance(kEnemies), 1);
    LogCapture log;
    EXPECT_FALSE(pool->CommandGoTo(unit("Enemy1"), {1, -1}, true));
    EXPECT_FALSE(pool->CommandSetTargetToAttack(unit("Enemy1"), ref("Hero1"), true));
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_TRUE(log.lines().empty()) << log.joined();
    EXPECT_EQ(pool->GetTeamBalance(kEnemies), 1);
}

TEST_F(ControlPointsTest, ACostOfZeroAlwaysSucceedsEvenOnAnEmptyPool) {
    spendHeroPool();
    // The balance and the cost are both 0 here, so a cost equal to the balance has to pass.
    EXPECT_TRUE(pool->CommandGoTo(unit("Hero2"), {1, 1}, false));
    EXPECT_TRUE(pool->CommandSetTargetToAttack(unit("Hero2"), ref("Enemy1"), false));
    EXPECT_EQ(pool->GetTeamBalance(kHeroes), 0);
    EXPECT_FALSE(marker->activeSelf());
}

// Regression: an enemy that died while the click waited was paid for, the
// order ended at once, and a success was reported.
TEST_F(ControlPointsTest, AnAttackOnAnInactiveOrDestroyedTargetIsRefusedUnpaidAndUnmarked) {
    Entity& enemy = *world.findByName("Enemy1");
    // Taken while the enemy is active: once it is inactive, findByName no longer finds it and
    // ref("Enemy1") would have nothing to dereference.
    EntityRef enemyRef = enemy.ref();
    enemy.setActive(false);
    EXPECT_FALSE(pool->CommandSetTargetToAttack(unit("Hero1"), enemyRef, false));
    world.destroy(enemy);
    t.run(1);
    EXPECT_FALSE(pool->CommandSetTargetToAttack(unit("Hero1"), enemyRef, false));
    // This also proves the two refusals above cost nothing: had one taken 5 points, the second
    // order in here could not be paid. With the pool empty, the next attack shows that the target
    // is checked before the balance, since a lack of points would log a line and show the marker.
    spendHeroPool();
    LogCapture log;
    EXPECT_FALSE(pool->CommandSetTargetToAttack(unit("Hero1"), enemyRef, false)) << "not even a lack of points";
    EXPECT_TRUE(log.lines().empty()) << log.joined();
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_FALSE(unit("Hero1").GetHeroTargetObj().exists());
}

TEST_F(ControlPointsTest, AnOrderForAUnitOfTeamOtherIsRefusedWithAnError) {
    TempDir dir;
    std::filesystem::path data = dir.write("Stray.json", R"({"type": "HeroData", "_heroId": 77, "_team": "Other"})");
    // The doubled braces are fmt's escape for literal ones; the single pair takes the path of the
    // data file. The cost of 0 rules out a lack of points as the reason for the refusals below.
    std::filesystem::path templ =
        dir.write("StrayUnit.json", fmt::format(R"({{"template": "templates/combat/CombatUnit.json", "name": "Stray",
            "components": {{"HeroDataManage": {{"data": "{}"}}, "PathAgent": {{}}, "Movment2D": {{}},
                            "HeroUnit": {{"_commandCost": 0}}}}}})",
                                                data.string()));
    Entity& stray = instantiate(world, *t.assets.loadTemplate(templ.string()), {2, 0, 0}, 0);
    // The unit takes its team from its data in its start hook, so it needs a frame before the team
    // can be checked.
    t.run(1);
    HeroUnit& unit = *stray.getComponent<HeroUnit>();
    ASSERT_EQ(unit.team(), game::Team::Other);

    LogCapture log;
    EXPECT_FALSE(pool->CommandGoTo(unit, {1, 1}, false));
    EXPECT_FALSE(pool->CommandSetTargetToAttack(unit, ref("Enemy1"), true));
    // One error for each order, from the player and from the AI alike, whereas an AI order that
    // lacks points stays silent.
    EXPECT_EQ(log.errorCount(), 2u) << log.joined();
    EXPECT_NE(log.joined().find("'Stray' is of team Other"), std::string::npos) << log.joined();
    EXPECT_EQ(pool->GetTeamBalance(kHeroes), 10);
    EXPECT_EQ(pool->GetTeamBalance(kEnemies), 10);
    EXPECT_FALSE(marker->activeSelf());
}

// The road of a tap: the input manager classifies it, the test stands in for
// the battle manager and turns it into an order through the pool.
TEST_F(ControlPointsTest, ScriptedTapsBecomePaidAndRefusedOrders) {
    auto* input = world.findByName("InputManager")->getComponent<game::MouseInputManager>();
    std::vector<bool> given;
    std::string refusalLine;
    EntityRef doubleClicked;
    engine::Connection heardField = input->OnFieldClick.subscribe([&](Vec3 p) { given.push_back(pool->CommandGoTo(unit("Hero1"), p.xy(), false)); });
    engine::Connection heardUnit = input->OnUnitClick.subscribe([&](EntityRef e) {
        // Built before the order, from the balance at that moment: the pool refills between the
        // taps, so the number in the log is not a plain 0. Two payments of 5 and about a second of
        // refill leave far less than the 5 needed.
        refusalLine = fmt::format("Team 0 not enough Points: {}, cost: 5", pool->GetTeamBalance(kHeroes));
        given.push_back(pool->CommandSetTargetToAttack(unit("Hero1"), e, false));
    });
    engine::Connection heardDouble = input->OnUnitDoubleClick.subscribe([&](EntityRef e) { doubleClicked = e; });
    LogCapture log;
    // One JSON object to a line: two taps on the open field, one on Enemy1, then two on Hero2 five
    // frames apart, which make a double tap.
    Presentation::of(world).playScript(InputScript::parse(R"({"frame": 10, "pointer": "tap", "world": [1, 0]})"
                                                          "\n"
                                                          R"({"frame": 40, "pointer": "tap", "world": [1, -1]})"
                                                          "\n"
                                                          R"({"frame": 70, "pointer": "tap", "world": [0, -2.5]})"
                                                          "\n"
                                                          R"({"frame": 100, "pointer": "tap", "world": [1, 3]})"
                                                          "\n"
                                                          R"({"frame": 105, "pointer": "tap", "world": [1, 3]})",
                                                          "taps"));
    // Runs 25 frames past the last tap, so that a click still waiting to be classified is heard
    // too.
    t.run(130);
    // Exactly three entries: the double tap on Hero2 must not also arrive as a single click, which
    // would add a fourth.
    EXPECT_EQ(given, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(log.count(LogLevel::Message, refusalLine), 1u) << log.joined();
    EXPECT_TRUE(marker->activeInHierarchy());
    EXPECT_FLOAT_EQ(marker->position().y, -2.2f) << "0.3 above the enemy the tap named";
    EXPECT_EQ(doubleClicked, ref("Hero2"));
}
