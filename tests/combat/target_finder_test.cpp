// The target finder's search and watchers, polling on the game clock.
#include <gtest/gtest.h>

#include "combat/combat_world.h"
#include "combat/skill.h"
#include "combat/target_finder.h"
#include "combat/targets_bank.h"
#include "engine/core/world.h"

using combat_testing::CombatWorld;
using combat_testing::Heard;
using engine::Entity;
using engine::EntityRef;
using game::TargetFinder;

namespace {

// A hero at the origin (range 4) with a wall straight above it: `hidden`
// stands behind the wall, `clear` to the right in plain sight.
struct FinderFixture : ::testing::Test {
    // One step after all the units are placed, so that the wall and the enemies are known to
    // physics before the first ray is cast.
    FinderFixture() { c.step(); }
    CombatWorld c;
    Entity& hero = c.spawn(combat_testing::kUnit, {0, 0, 0});
    TargetFinder& finder = *hero.getComponent<TargetFinder>();
    game::Skill& skill = *hero.getComponent<game::Skill>();
    game::TargetsBank& bank = *hero.getComponent<game::TargetsBank>();
    // The wall covers 1.2 to 2.4 on the y axis, which puts it between the hero and the hidden
    // enemy's near edge at 2.7. That edge is within the range of 4, so only the wall keeps this
    // enemy from being attackable.
    Entity& wall = c.circle("Wall", "Obstacle", "Obstacle", {0, 1.8f, 0}, 0.6f, false, false);
    Entity& hidden = c.spawn(combat_testing::kEnemy, {0, 3.2f, 0});
    Entity& clear = c.spawn(combat_testing::kEnemy, {2.5f, 0, 0});

    // A few polling periods of game time.
    void poll(int periods = 1) { c.t.runSeconds(periods * 0.02 + 0.001); }
};

}  // namespace

TEST_F(FinderFixture, TheSearchReturnsTheFirstAttackableEntryInBankOrder) {
    // The blocked enemy goes in first on purpose. While the wall stands the search has to pass
    // over it, and once the wall is gone both can be attacked and only the order in the bank
    // decides.
    bank.AddTargetToBank(hidden.ref());
    bank.AddTargetToBank(clear.ref());
    EXPECT_EQ(finder.findAnAttackableTarget(bank.GetTargetsList(), skill), clear.ref());
    c.world.destroy(wall);
    c.step();
    EXPECT_EQ(finder.findAnAttackableTarget(bank.GetTargetsList(), skill), hidden.ref()) << "the earliest entry wins";
}

TEST_F(FinderFixture, AScanReportsOnceWhenATargetBecomesAttackableAndDropsItsSubscribers) {
    bank.AddTargetToBank(hidden.ref());
    Heard heard{finder.OnTargetInFieldOfView};
    // The bank's view is live, so the scan follows what is added or removed later without being
    // started again.
    finder.startScanningForAnAttackableTarget(bank.GetTargetsList(), skill);
    poll(3);
    EXPECT_TRUE(heard.entities.empty());
    EXPECT_TRUE(finder.isScanning());
    c.world.destroy(wall);
    // The frames run here also complete the wall's destruction, so no separate step is needed.
    poll(2);
    ASSERT_EQ(heard.count(), 1u);
    EXPECT_EQ(heard.entities[0], hidden.ref());
    EXPECT_FALSE(finder.isScanning());
    EXPECT_EQ(finder.OnTargetInFieldOfView.subscriberCount(), 0u) << "subscribers are one-shot";
    // This is where the scan differs from the attackability watch, which leaves the event null
    // when it ends.
    EXPECT_FALSE(finder.OnTargetInFieldOfView.isNull()) << "a scan puts the empty default back";
}

TEST_F(FinderFixture, AScanEndsWithoutReportWhenItsBankEmptiesOrWasEmpty) {
    Heard heard{finder.OnTargetInFieldOfView};
    finder.startScanningForAnAttackableTarget(bank.GetTargetsList(), skill);
    EXPECT_TRUE(finder.isScanning()) << "an empty view keeps the flag for one period";
    poll(2);
    EXPECT_FALSE(finder.isScanning());

    bank.AddTargetToBank(hidden.ref());
    finder.startScanningForAnAttackableTarget(bank.GetTargetsList(), skill);
    poll(2);
    EXPECT_TRUE(finder.isScanning());
    // Emptying the bank is what ends this scan. The target was never attackable, so no report is
    // due either.
    bank.RemoveTargetFromBank(hidden.ref());
    poll(2);
    EXPECT_FALSE(finder.isScanning());
    EXPECT_TRUE(heard.entities.empty());
}

TEST_F(FinderFixture, BothScanningWatchersShareOneFlag) {
    // The hidden enemy keeps this watch waiting, and the flag with it, for the whole test.
    finder.startTrackIfATargetAttackable(hidden.ref(), skill);
    // This enemy is attackable at once, so a scan that did start would report it within the two
    // periods below.
    bank.AddTargetToBank(clear.ref());
    Heard heard{finder.OnTargetInFieldOfView};
    finder.startScanningForAnAttackableTarget(bank.GetTargetsList(), skill);
    poll(2);
    EXPECT_TRUE(heard.entities.empty()) << "the scan never started: the watch holds the flag";
    finder.stopScannings();
    poll(2);
    EXPECT_FALSE(finder.isScanning());
    EXPECT_TRUE(heard.entities.empty()) << "a stopped watch ends without a report";
}

TEST_F(FinderFixture, TheAttackabilityWatchReportsATargetThatDiedAndLeavesNoCallbackList) {
    Heard heard{finder.OnTargetInFieldOfView};
    finder.startTrackIfATargetAttackable(hidden.ref(), skill);
    poll(3);
    EXPECT_TRUE(heard.entities.empty());
    // A dead target also ends the watch with a report, although it never came into view, so a
    // subscriber cannot take the report as proof that the target can be attacked.
    hidden.setActive(false);
    poll(2);
    ASSERT_EQ(heard.count(), 1u);
    EXPECT_EQ(heard.entities[0], hidden.ref());
    EXPECT_TRUE(finder.OnTargetInFieldOfView.isNull());
    // Without a list the next watch reports to no one, until someone subscribes.
    finder.startTrackIfATargetAttackable(clear.ref(), skill);
    // The target is attackable already, so the watch ends inside the start call and the flag is
    // down without any polling.
    EXPECT_FALSE(finder.isScanning());
    // Subscribing to the null event gives it a list again, so this second watch has someone to
    // report to.
    Heard again{finder.OnTargetInFieldOfView};
    finder.startTrackIfATargetAttackable(clear.ref(), skill);
    EXPECT_EQ(again.count(), 1u) << "an attackable target is reported within the start call";
}

TEST_F(FinderFixture, TheDeathWatchRaisesWhenItsTargetIsDeactivatedButNotAfterAStop) {
    int deaths = 0;
    engine::Connection heardDeaths = finder.OnTargetDeath.subscribe([&] { ++deaths; });
    finder.StartTrackIfTargetAlive(clear.ref());
    poll(2);
    EXPECT_EQ(deaths, 0);
    clear.setActive(false);
    poll(2);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(finder.isTrackingIfTargetAlive());

    finder.StartTrackIfTargetAlive(hidden.ref());
    // Stop and death follow each other with no frame between, so the watch's next step finds both
    // and must let the stop win.
    finder.stopTackIfTargetAlive();
    hidden.setActive(false);
    poll(2);
    EXPECT_EQ(deaths, 1) << "stopped, even though the target died within the period";
}

TEST_F(FinderFixture, TheDeathWatchOnAnInactiveFinderOnlySetsItsFlag) {
    int deaths = 0;
    engine::Connection heardDeaths = finder.OnTargetDeath.subscribe([&] { ++deaths; });
    hero.setActive(false);
    finder.StartTrackIfTargetAlive(clear.ref());
    // The flag goes up although an inactive hero runs no routine. Nothing will lower it by itself,
    // so each later start returns early until the watch is stopped explicitly.
    EXPECT_TRUE(finder.isTrackingIfTargetAlive());
    hero.setActive(true);
    finder.StartTrackIfTargetAlive(clear.ref());  // returns at once: still flagged
    clear.setActive(false);
    poll(3);
    EXPECT_EQ(deaths, 0) << "no routine ever ran";
    finder.stopTackIfTargetAlive();
    finder.StartTrackIfTargetAlive(clear.ref());
    EXPECT_EQ(deaths, 1) << "after the stop a new watch starts, and sees the dead target at once";
}

TEST_F(FinderFixture, ARestartWithinOnePeriodForgetsTheOldTarget) {
    // Regression: a watcher stopped and restarted before its next step went
    // on following its old target, so that target's death was reported for
    // the new order too.
    int deaths = 0;
    engine::Connection heardDeaths = finder.OnTargetDeath.subscribe([&] { ++deaths; });
    finder.StartTrackIfTargetAlive(hidden.ref());
    finder.stopTackIfTargetAlive();
    // No frame has run since the first start, so its routine has not yet noticed the stop when the
    // flag goes up again. The flag alone cannot tell it that it has been replaced.
    finder.StartTrackIfTargetAlive(clear.ref());
    hidden.setActive(false);
    poll(3);
    EXPECT_EQ(deaths, 0);
    clear.setActive(false);
    poll(2);
    EXPECT_EQ(deaths, 1);

    // It shares the hidden enemy's x and y and is blocked by the same wall. It stays alive and
    // unattackable, so a report at the end could only come from the old watch.
    Entity& other = c.spawn(combat_testing::kEnemy, {0, 3.2f, 0.5f});  // behind the wall too
    c.step();
    hidden.setActive(true);
    c.step();
    finder.startTrackIfATargetAttackable(hidden.ref(), skill);
    finder.stopScannings();
    Heard heard{finder.OnTargetInFieldOfView};
    finder.startTrackIfATargetAttackable(other.ref(), skill);
    // A death is reported by this kind of watch, so this would set off the old one if it were
    // still following its target.
    hidden.setActive(false);
    poll(3);
    EXPECT_TRUE(heard.entities.empty()) << "the old watch must not report its old target";
}

TEST_F(FinderFixture, WatchersStandStillWhileTheGameIsPaused) {
    int deaths = 0;
    engine::Connection heardDeaths = finder.OnTargetDeath.subscribe([&] { ++deaths; });
    finder.StartTrackIfTargetAlive(clear.ref());
    // Polling waits on the scaled clock. The five periods below pass as frames only, and the death
    // is noticed once time runs again.
    c.world.clock().setTimeScale(0);
    clear.setActive(false);
    poll(5);
    EXPECT_EQ(deaths, 0);
    c.world.clock().setTimeScale(1);
    poll(2);
    EXPECT_EQ(deaths, 1);
}
