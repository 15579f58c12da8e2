// The scripts of the third tutorial scene (assets/scenes/Tutorial3.1.json):
// the flags that send a player on, part 3 opened once by a hero at the gate
// and again by the activator areas, the level finisher's parent test, and a
// kill-all tutorial in a small scene of tests/data/tutorials/.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "progress/game_status.h"
#include "tutorials/killd_all_in_tutorial.h"
#include "tutorials/tutorial_player.h"
#include "units/health.h"

using testing_support::TutorialPlayer;

namespace {

// Opens no scene by itself: a test calls startPartTwo or opens one first, because probes are
// created in the player's world and the gate helpers look up entities of Tutorial3.1.
struct ThirdTutorial : ::testing::Test {
    // A small body that enters areas: an entity tagged `tag`, or a collider
    // on a child of such an entity.
    engine::Entity& probe(const std::string& tag, engine::Vec2 at, bool onAChild = false) {
        engine::World& world = player.world;
        engine::Entity& root = world.createEntity("Probe");
        root.setTag(tag);
        root.setPosition({at.x, at.y, 0});
        // With onAChild the collider sits on a child tagged HeroDamageHitArea while `tag` stays on
        // the parent. That lets a test tell a check of the entering collider from a check of its
        // parent.
        engine::Entity& body = onAChild ? world.createEntity("Part", &root) : root;
        if (onAChild) body.setTag("HeroDamageHitArea");
        // Kinematic, so the probe stays where it is placed and does not fall or get pushed.
        body.addComponent<engine::Rigidbody2D>().setBodyType(engine::BodyType::Kinematic);
        body.addComponent<engine::CircleCollider2D>().setRadius(0.2f);
        return root;
    }
    // Places the probe directly, without passing through the points between, then runs three
    // frames so that the areas can react before the caller checks.
    void moveTo(engine::Entity& e, engine::Vec2 at) {
        e.setPosition({at.x, at.y, 0});
        player.t.run(3);
    }
    // Puts the gate back, as before part 3, to see whether an entry opens it again.
    void closeTheGate() {
        // Only the three entities are put back; whatever the scripts remember of an earlier entry
        // stays, which is what the tests of repeated entries rely on.
        player.at("Blocker").setActive(true);
        player.at("Part2").setActive(true);
        player.at("Part3").setActive(false);
        player.t.run(2);
    }
    void startPartTwo() {
        player.open("Tutorial3.1");
        player.tapControl("BattleManager/UIManager/HeroIcon 2");
        // A failed assertion here leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(player.shown("Part2"));
    }

    TutorialPlayer player;
};

// Places in the scene where probes are put: the gate area, one of the activator areas, and a spot
// below the gate where a probe waits outside both.
constexpr engine::Vec2 kGate{0, -2.2f};
constexpr engine::Vec2 kWestActivator{-2.05f, -2.2f};
constexpr engine::Vec2 kAway{0, -3.9f};

}  // namespace

TEST(ThirdTutorialRoutes, TheFlagsSendAPlayerWhoFinishedTheBattleTutorialOn) {
    struct Case {
        int finishedTutorial, finishedMenuTutorial;
        const char* scene;
    } cases[] = {{0, 0, "Tutorial3.1"}, {0, 1, "Tutorial3.1"}, {1, 0, "TutorialHomeMenu"}, {1, 1, "HomeMenu"}};
    // Each case gets a new player and store, so no flag carries over. FinishedTutorial decides
    // first: with 0 the player stays, even when FinishedMenuTutorial is 1. With 1 the second flag
    // chooses between the tutorial home menu and the real one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        TutorialPlayer fresh;
        fresh.t.prefs.setInt("FinishedTutorial", c.finishedTutorial);
        fresh.t.prefs.setInt("FinishedMenuTutorial", c.finishedMenuTutorial);
        fresh.open("Tutorial3.1");
        fresh.t.run(1);
        EXPECT_EQ(fresh.activeScene(), c.scene);
    }
}

// A tap on the icon within the first 0.2 s must not be followed by the stop:
// the battle would wait for a tap that has already come.
TEST_F(ThirdTutorial, AnIconTapBeforeTheStopLeavesTheBattleRunning) {
    player.open("Tutorial3.1");
    player.tap("BattleManager/UIManager/HeroIcon 2");
    // Guards the premise: if opening and tapping took 0.2 s or more, the tap would no longer come
    // before the stop and the test would prove nothing.
    ASSERT_LT(player.world.clock().gameClock(), 0.2);
    // Runs well past 0.2 s, so a stop that was still pending would show as a time scale other than
    // 1.
    player.t.runSeconds(0.5);
    EXPECT_TRUE(player.shown("Part2"));
    EXPECT_EQ(player.world.clock().timeScale(), 1.0f);
}

// Compares two kinds of area with the same two probes: the gate asks for a hero and works once,
// while an activator takes the untagged probe and works again after each reset.
TEST_F(ThirdTutorial, AHeroAtTheGateOpensPartThreeOnceAndAnActivatorOnEveryEntry) {
    startPartTwo();
    engine::Entity& stranger = probe("Untagged", kAway);
    moveTo(stranger, kGate);
    EXPECT_TRUE(player.shown("Blocker")) << "only a hero opens the gate";

    engine::Entity& hero = probe("HeroUnit", kAway);
    moveTo(hero, kGate);
    EXPECT_FALSE(player.shown("Blocker"));
    EXPECT_TRUE(player.shown("Part3"));
    EXPECT_TRUE(player.shown("TutorialPanel/UIPart3"));
    EXPECT_FALSE(player.shown("TutorialPanel/UIPart2"));

    closeTheGate();
    // Leaving first makes the next move a new entry, so the closed gate shows that the area has
    // been used up, not that nothing entered.
    moveTo(hero, kAway);
    moveTo(hero, kGate);
    EXPECT_TRUE(player.shown("Blocker")) << "the gate area opens part 3 the first time only";

    for (int entry = 1; entry <= 2; ++entry) {
        SCOPED_TRACE(entry);
        // The probe starts each round outside, otherwise the second round would have no entry to
        // react to.
        moveTo(stranger, kAway);
        moveTo(stranger, kWestActivator);
        EXPECT_FALSE(player.shown("Blocker")) << "an activator opens it whatever enters, every time";
        EXPECT_TRUE(player.shown("Part3"));
        closeTheGate();
    }
}

// The hero at the gate comes first because the finish ribbon belongs to part 3, which has to be
// open before the finisher can be tried.
TEST_F(ThirdTutorial, OnlyAPartOfAHeroFinishesTheBattleTutorialAndNothingElseChanges) {
    startPartTwo();
    moveTo(probe("HeroUnit", kAway), kGate);
    ASSERT_TRUE(player.shown("Part3"));
    const engine::Vec2 finish{-2, 0};
    struct Case {
        const char* tag;
        bool onAChild;
        int finished;
    } cases[] = {{"EnemyUnit", true, 0}, {"HeroUnit", false, 0}, {"HeroUnit", true, 1}};
    // The finishing case must stay last: the flag remains 1 in the store afterwards. An enemy's
    // child fails by its parent's tag, a hero's own collider has no hero above it, and only a
    // hero's child passes.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.onAChild ? " on a child" : " itself"));
        moveTo(probe(c.tag, kAway, c.onAChild), finish);
        EXPECT_EQ(player.t.prefs.getInt("FinishedTutorial"), c.finished);
        EXPECT_EQ(player.shown("Part3/FinishRibbon"), c.finished == 0);
    }
    EXPECT_EQ(player.activeScene(), "Tutorial3.1") << "the finisher changes no scene";
}

TEST(KillAllTutorial, TheThirdDeathEndsItOnceAndItReturnsToTheHomeMenuTwoSecondsLater) {
    TutorialPlayer player;
    // An amount that is easy to recognise at the end, where it shows that saving tutorialPlayed
    // did not disturb the coins.
    player.t.prefs.setInt("coins", 70);
    player.world.scenes().loadNow(ST_TEST_DATA "/tutorials/KillAll.json");
    player.t.run(1);
    auto& tutorial = *player.world.findByName("KillAll")->getComponent<game::killdAllInTutorial>();
    for (const char* carrot : {"Carrot1", "Carrot2"}) player.at(carrot).getComponentInChildren<game::Health>()->TakeDamage(50);
    player.t.run(2);
    // Three carrots less two deaths leaves one, so the end panel must still be hidden.
    EXPECT_EQ(tutorial.targetsLeft(), 1);
    EXPECT_FALSE(player.shown("EndPanel"));

    player.at("Carrot3").getComponentInChildren<game::Health>()->TakeDamage(50);
    player.t.run(1);
    EXPECT_TRUE(player.shown("EndPanel"));
    EXPECT_EQ(player.at("GameStatus").getComponent<game::GameStatus>()->tutorialPlayed, 1);
    // Hidden by hand, so that a second showing during the wait would be noticed.
    player.at("EndPanel").setActive(false);
    // One frame and 1.9 s come to about 1.92 s after the death, just short of the two seconds; the
    // further 0.2 s below brings it to about 2.12 s, past them.
    player.t.runSeconds(1.9);
    EXPECT_FALSE(player.shown("EndPanel")) << "the panel is shown once";
    EXPECT_EQ(player.activeScene(), "KillAll");
    player.t.runSeconds(0.2);
    EXPECT_EQ(player.activeScene(), "HomeMenu");
    EXPECT_EQ(player.t.prefs.getInt("tutorialPlayed"), 1) << "saved with the scene's game status";
    EXPECT_EQ(player.t.prefs.getInt("coins"), 70);
}
