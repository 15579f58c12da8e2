// Movement on the real path agent and Detour crowd: walks and their one end
// report, the stop, the rotation lock, the speed changes, and a unit that
// comes back from death.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/entity.h"
#include "engine/navigation/path_agent.h"
#include "engine/data/scene_manager.h"
#include "support/test_world.h"
#include "units/movment2d.h"

using engine::Entity;
using engine::Vec2;

namespace {

// Counts the raises of the events it listens to.
struct Counter {
    int raises = 0;
    // One counter may listen to several events; their raises add up in the one number.
    std::vector<engine::Connection> links;
    void listen(engine::Event<>& event) {
        // The callback holds the counter's address, so a counter must stay where it is once it
        // listens.
        links.push_back(event.subscribe([this] { ++raises; }));
    }
};

// A unit of hero 0 (2.5 units per second at level 1) south of a wall across
// y = 0 from x = -4 to x = 2, and an enemy 5 east of it (radius 0.5).
struct Walk {
    testing_support::TestWorld t;
    // These pointers lead into the world of t and stay null until load() has found the entities
    // and parts.
    Entity* walker = nullptr;
    Entity* enemy = nullptr;
    game::Movment2D* move = nullptr;
    engine::PathAgent* agent = nullptr;
    Counter finished, finishedAnimation, rotated;

    // Returns void because the ASSERT macros leave the function they stand in with a plain return.
    void load() {
        t.world->scenes().loadNow(ST_TEST_DATA "/units/MovementField.json");
        t.run(1);
        walker = t.world->findByName("Walker");
        enemy = t.world->findByName("Enemy");
        ASSERT_TRUE(walker && enemy);
        move = walker->getComponent<game::Movment2D>();
        agent = walker->getComponent<engine::PathAgent>();
        ASSERT_TRUE(move && agent);
        // Hooked up before any order is given, so this counter hears every walk of a test;
        // finished and rotated stay silent until a test lets them listen.
        finishedAnimation.listen(move->OnFinishMovmentAnimation);
    }
    Entity& rotator() const { return *walker->childByName("Rotator"); }
    // Runs until `done` holds, at most `seconds`; false when it never did.
    bool runUntil(const std::function<bool()>& done, double seconds) {
        // The condition is tested before each frame, so one that already holds costs no game time.
        for (double end = t.world->clock().realTime() + seconds; t.world->clock().realTime() < end;) {
            if (done()) return true;
            t.run(1);
        }
        // Asked once more, so that a condition met in the very last frame still counts.
        return done();
    }
    float distanceTo(Vec2 p) const { return (walker->position().xy() - p).magnitude(); }
};

// Walk is kept apart from the fixture so that a test can also build further fields of its own, as
// the speed table does.
struct Movement : ::testing::Test, Walk {
    void SetUp() override { load(); }
};

}  // namespace

TEST_F(Movement, TakesTheHeroDatasSpeedAtStart) { EXPECT_FLOAT_EQ(move->GetSpeed(), 2.5f); }

TEST_F(Movement, AWalkRetargetedWhileTrackedEndsOnceAtTheNewPoint) {
    Counter started;
    started.listen(move->OnStartMovment);
    finished.listen(move->OnFinishMovment);
    move->GoTo({-2, 2});
    EXPECT_TRUE(move->IsObjMoving());
    t.runSeconds(0.5);
    // The second order comes without a stop in between: it raises the start event again, but the
    // first walk must not report an end of its own.
    move->GoTo({-1, 2.5f});
    ASSERT_TRUE(runUntil([&] { return finishedAnimation.raises > 0; }, 15));
    // The extra second gives a late second report the time to show up.
    t.runSeconds(1);
    EXPECT_EQ(finished.raises, 1);
    EXPECT_EQ(finishedAnimation.raises, 1);
    EXPECT_EQ(started.raises, 2);
    EXPECT_LT(distanceTo({-1, 2.5f}), 0.15f);
    EXPECT_FALSE(move->IsObjMoving());
    EXPECT_TRUE(agent->isStopped);
}

TEST_F(Movement, AStopRaisesNothingAndTheRunningArrivalReachesOnlyListenersSubscribedAfterIt) {
    Counter before, after;
    before.listen(move->OnFinishMovment);
    move->GoTo({3, 3});
    t.runSeconds(0.5);
    move->StopMovment();
    EXPECT_FALSE(move->IsObjMoving());
    EXPECT_EQ(before.raises + finishedAnimation.raises, 0) << "the stop itself raises nothing";
    // The slowing down still ends in an arrival. A listener from before the stop never hears it;
    // this one, added after the stop, does.
    after.listen(move->OnFinishMovment);
    Vec2 stoppedAt = walker->position().xy();
    // This counter has listened since load(), so the animation event, unlike OnFinishMovment,
    // still reaches a listener from before the stop.
    ASSERT_TRUE(runUntil([&] { return finishedAnimation.raises > 0; }, 2));
    EXPECT_EQ(before.raises, 0);
    EXPECT_EQ(after.raises, 1);
    t.runSeconds(1);
    EXPECT_LT(distanceTo(stoppedAt), 0.6f) << "it slows down to a stand near where it stopped";
    Vec2 standing = walker->position().xy();
    t.runSeconds(1);
    EXPECT_EQ(walker->position().xy(), standing);
}

TEST_F(Movement, FollowingATargetWalksUpToItAsItMoves) {
    Entity& runner = t.world->createEntity("Runner");
    runner.setPosition({2, -3, 0});
    finished.listen(move->OnFinishMovment);
    move->GoAfterTarget(runner.ref());
    EXPECT_EQ(agent->maxAcceleration, -6);
    // Half a second at 2.5 units per second covers at most 1.25 units, well short of the runner.
    t.runSeconds(0.5);
    EXPECT_EQ(finished.raises, 0) << "not found finished at the old destination";
    // The runner is moved without a new order, so arriving at the new place shows that the walk
    // follows the entity and not the point it had at the call.
    runner.setPosition({-3, -3, 0});
    ASSERT_TRUE(runUntil([&] { return finished.raises > 0; }, 10));
    EXPECT_LT(distanceTo({-3, -3}), 0.2f);
    EXPECT_EQ(finishedAnimation.raises, 1);
}

TEST_F(Movement, ALockHoldsWhileTheTargetsEdgeIsWithinRangeAndAnInactiveTargetEndsIt) {
    // The enemy's centre is 5 away, its edge 4.5.
    move->TargetLock(enemy->ref(), 4.5f);
    rotated.listen(move->OnFinishRotation);
    finished.listen(move->OnFinishMovment);
    EXPECT_TRUE(move->IsObjRotatingOnly()) << "it starts turning from facing +y";
    EXPECT_TRUE(agent->isStopped);
    t.runSeconds(1);
    EXPECT_GT(rotated.raises, 5) << "raised again and again while facing";
    EXPECT_FALSE(move->IsObjRotatingOnly());
    EXPECT_NEAR(rotator().rotation(), 270, 0.5f) << "+x faces at -90";
    EXPECT_EQ(finished.raises, 0);

    enemy->setActive(false);
    t.runSeconds(0.1);
    EXPECT_EQ(finished.raises, 1);
    // The count is taken after the lock has ended; if it stays the same, the routine is gone and
    // not merely quiet.
    int rotatedBefore = rotated.raises;
    t.runSeconds(0.5);
    EXPECT_EQ(rotated.raises, rotatedBefore);
    EXPECT_EQ(finished.raises, 1);
}

TEST_F(Movement, ALockOnATargetBeyondItsRangeEndsInsideTheCall) {
    finished.listen(move->OnFinishMovment);
    // The edge is 5 - 0.5 = 4.5 away. A range of 4.5 still holds in the test above, 4.49 does not,
    // so the limit itself is within range. No frame runs before the checks.
    move->TargetLock(enemy->ref(), 4.49f);
    EXPECT_EQ(finished.raises, 1);
    EXPECT_FALSE(move->IsObjRotatingOnly());
}

TEST_F(Movement, AUnitAlreadyFacingItsTargetIsToldSoBeforeTheLockReturns) {
    // 270 degrees is the facing towards +x, where the enemy stands, so nothing is left to turn.
    rotator().setRotation(270);
    rotated.listen(move->OnFinishRotation);
    move->TargetLock(enemy->ref(), 10);
    EXPECT_EQ(rotated.raises, 1);
    EXPECT_FALSE(move->IsObjRotatingOnly());
}

TEST_F(Movement, ALockReleasedAndRetakenAtOnceLeavesOnlyTheNewLockTurning) {
    move->TargetLock(enemy->ref(), 10);
    move->StopMovment();
    // The two ranges, 10 and 6, tell the locks apart later on. No frame runs between release and
    // new lock, so the old routine gets no frame in which to notice the release.
    move->TargetLock(enemy->ref(), 6);
    rotated.listen(move->OnFinishRotation);
    // Subscribed after the stop, since an earlier listener would not be told of the end.
    finished.listen(move->OnFinishMovment);
    t.runSeconds(1);
    EXPECT_GT(rotated.raises, 0);
    enemy->setPosition({5, -2, 0});  // edge 6.5 away: out of the new lock's range, not of the old one's
    t.runSeconds(0.1);
    EXPECT_EQ(finished.raises, 1);
    int rotatedBefore = rotated.raises;
    t.runSeconds(1);
    // At an edge distance of 6.5 a surviving lock of range 10 would go on raising the event.
    EXPECT_EQ(rotated.raises, rotatedBefore) << "the earlier lock routine still turns the rotator";
}

TEST_F(Movement, SpeedChangesFollowTheFactorRuleOfTheActiveList) {
    // Base speed 2.5: the strongest slow wins alone; a factor above the base
    // speed value averages with the smallest.
    struct Change {
        float factor;
        float duration;
    };
    // Worked through for 3 and 0.5: 3 is above the base value 2.5, so the factor is (3 + 0.5) / 2
    // = 1.75 and the speed 4.375. After 1 s the 3 runs out and 0.5 alone gives 1.25. Two equal
    // factors run out separately, so the longer one still rules at 1.5 s.
    struct Case {
        const char* what;
        std::vector<Change> changes;
        std::vector<std::pair<double, float>> speedAt;  // seconds after the changes, speed
    } cases[] = {
        {"two slows", {{0.5f, 3}, {0.8f, 1}}, {{0.5, 1.25f}, {1.5, 1.25f}, {3.5, 2.5f}}},
        {"one factor above the base speed", {{3, 1}}, {{0.5, 7.5f}, {1.5, 2.5f}}},
        {"a factor above the base speed and a slow", {{3, 1}, {0.5f, 2}}, {{0.5, 4.375f}, {1.5, 1.25f}, {2.5, 2.5f}}},
        {"the same factor twice", {{0.5f, 1}, {0.5f, 2}}, {{0.5, 1.25f}, {1.5, 1.25f}, {2.5, 2.5f}}},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh field, so no change left over from the case before can mix in.
        Walk m;
        m.load();
        for (const Change& change : c.changes) m.move->SetSpeedByPrecentForDuration(change.factor, change.duration);
        double passed = 0;
        for (auto [at, speed] : c.speedAt) {
            // The times count from the changes, not from the last check, so only the difference is
            // run.
            m.t.runSeconds(at - passed);
            passed = at;
            EXPECT_FLOAT_EQ(m.move->GetSpeed(), speed) << c.what << " at " << at << " s";
        }
    }
}

TEST_F(Movement, AUnitBackFromDeathReportsItsWalksAndForgetsTheSlowItDiedWith) {
    move->SetSpeedByPrecentForDuration(0.5f, 3);
    move->GoTo({3, 3});
    t.runSeconds(0.5);
    walker->setActive(false);  // killed mid-walk, slowed
    t.runSeconds(1);
    // Only 1.5 s of the slow's 3 s have passed, so it is the death that ends it and not its
    // duration.
    walker->setActive(true);
    EXPECT_FLOAT_EQ(move->GetSpeed(), 2.5f) << "back at the base speed";
    move->SetSpeedByPrecentForDuration(0.8f, 1);
    // 0.8 x 2.5 = 2.0; were the 0.5 still in the list, the stronger slow would win with 1.25.
    EXPECT_FLOAT_EQ(move->GetSpeed(), 2.0f) << "the slow it died with no longer rules";

    // The stop comes before the listener is added, as it would cut off one that was already there.
    move->StopMovment();
    finished.listen(move->OnFinishMovment);
    move->GoTo({-3, -3});
    EXPECT_TRUE(runUntil([&] { return finished.raises > 0; }, 10)) << "the walk after the respawn is reported";
    EXPECT_EQ(finished.raises, 1);
}

TEST_F(Movement, QueriesReadTheRotatorAndTheAgent) {
    rotator().setRotation(90);
    EXPECT_FLOAT_EQ(move->GetHeroRotation().z, 90);
    // The expected vector is the z axis, which a turn about z leaves as it is.
    EXPECT_EQ(move->GetHeroDirection(), engine::Vec3(0, 0, 1));
    EXPECT_FALSE(move->IsObjOnMovment());
    move->GoTo({-2, -1});
    // True straight after the order, before a frame has run.
    EXPECT_TRUE(move->IsObjOnMovment());
}
