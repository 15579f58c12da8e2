// Routines: first step inside the start call, waits on the scaled and real
// clocks, ownership and stopping.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "support/test_world.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Adds nothing to a component; it exists to own routines.
struct Owner : Component {};

// The members depend on each other from top to bottom: the world comes from `t`, the entity from
// the world and the owner from the entity.
struct RoutineFixture : ::testing::Test {
    TestWorld t;
    World& world = *t.world;
    Entity& entity = world.createEntity("owner");
    Owner& owner = entity.addComponent<Owner>();
};

// Never returns by itself, so it has to be stopped or lose its owner. The counter is kept by
// reference in the coroutine and must still exist each time it resumes.
Routine countEvery(double seconds, int& calls) {
    while (true) {
        co_await WaitSeconds{seconds};
        ++calls;
    }
}

Routine countEveryRealSecond(int& calls) {
    while (true) {
        co_await WaitRealSeconds{1.0};
        ++calls;
    }
}

// The two flags stand on either side of the wait, so they tell whether the routine began and
// whether it was resumed.
Routine setFlagsAround(bool& started, bool& finished) {
    started = true;
    co_await WaitSeconds{1.0};
    finished = true;
}

}  // namespace

TEST_F(RoutineFixture, FirstStepRunsInsideTheStartCall) {
    bool started = false, finished = false;
    owner.startRoutine(setFlagsAround(started, finished));
    EXPECT_TRUE(started);
    EXPECT_FALSE(finished);
}

TEST_F(RoutineFixture, ScaledWaitStandsStillAtTimeScaleZeroAndResumesWithoutBurst) {
    int calls = 0;
    owner.startRoutine(countEvery(0.05, calls));
    t.runSeconds(0.5);
    int beforePause = calls;
    // Half a second holds at most ten waits of 0.05 s, and the tolerance accepts 8 to 10.
    EXPECT_NEAR(beforePause, 9, 1);  // each wait ends on the first frame at or after its end
    world.clock().setTimeScale(0);
    // Two seconds would be about 40 waits if the pause counted; after it, a single frame may add
    // one call at most.
    t.runSeconds(2.0);
    EXPECT_EQ(calls, beforePause);
    world.clock().setTimeScale(1);
    t.run(1);
    EXPECT_LE(calls, beforePause + 1) << "a pause must not burst into missed calls";
}

TEST_F(RoutineFixture, RealTimeWaitGoesOnAtTimeScaleZero) {
    int calls = 0;
    world.clock().setTimeScale(0);
    owner.startRoutine(countEveryRealSecond(calls));
    // The waits end at about 1 s and 2 s. The extra 0.05 s, three frames, leaves room for a wait
    // that ends a frame late.
    t.runSeconds(2.05);
    EXPECT_EQ(calls, 2);
}

TEST_F(RoutineFixture, ZeroAndNegativeWaitsEndAtTheNextFrame) {
    for (double seconds : {0.0, -1.0}) {
        int calls = 0;
        RoutineHandle h = owner.startRoutine(countEvery(seconds, calls));
        // Even a wait of zero or less gives way once. If it did not, the endless loop would never
        // return from the start call.
        EXPECT_EQ(calls, 0) << seconds;
        t.run(1);
        EXPECT_EQ(calls, 1) << seconds;
        // The routine refers to `calls`, which ends with this pass of the loop, so it must not be
        // resumed afterwards.
        owner.stopRoutine(h);
    }
}

TEST_F(RoutineFixture, DeactivatingTheEntityEndsTheRoutineAndKeepsItsFlags) {
    bool started = false, finished = false;
    owner.startRoutine(setFlagsAround(started, finished));
    // The entity is active again before any frame runs, yet the routine does not come back: ending
    // it is immediate and final.
    entity.setActive(false);
    entity.setActive(true);
    t.runSeconds(2);
    EXPECT_TRUE(started);
    EXPECT_FALSE(finished) << "the routine ended with its entity's deactivation";
    EXPECT_EQ(world.liveRoutineCount(), 0u);
}

TEST_F(RoutineFixture, DisablingTheComponentDoesNotEndTheRoutine) {
    bool started = false, finished = false;
    owner.startRoutine(setFlagsAround(started, finished));
    owner.setEnabled(false);
    // Slightly more than the one-second wait, so a routine that goes on has time to finish.
    t.runSeconds(1.1);
    EXPECT_TRUE(finished);
}

TEST_F(RoutineFixture, StopByNameEndsOnlyTheNamedRoutines) {
    int named = 0, other = 0;
    owner.startRoutine(countEvery(0.1, named), "tick");
    owner.startRoutine(countEvery(0.1, other), "tock");
    // Stopped before its first wait is over, so "tick" never counts, while "tock" goes on.
    owner.stopRoutines("tick");
    t.runSeconds(0.5);
    EXPECT_EQ(named, 0);
    EXPECT_GT(other, 0);
}

TEST_F(RoutineFixture, StartingOnAnInactiveEntityStartsNothingAndNamesTheEntity) {
    LogCapture log;
    entity.setActive(false);
    bool started = false, finished = false;
    RoutineHandle h = owner.startRoutine(setFlagsAround(started, finished));
    // The handle converts to false when nothing was started, so callers can test it. The
    // coroutine's body was not entered either, as `started` shows.
    EXPECT_FALSE(h);
    EXPECT_FALSE(started);
    ASSERT_EQ(log.errorCount(), 1u);
    EXPECT_NE(log.lines()[0].text.find("'owner'"), std::string::npos);
}

namespace {
Routine stopSelfThenContinue(Component& self, int& stepsAfterStop, bool& resumedLater) {
    self.stopRoutines();
    ++stepsAfterStop;  // the rest of the current step still runs
    co_await NextFrame{};
    resumedLater = true;
}

Routine throwAfterAFrame() {
    // The wait puts the throw into a later frame, so it reaches the code that resumes routines and
    // not the caller of `startRoutine`.
    co_await NextFrame{};
    throw std::runtime_error("boom");
}

Routine nestedChild(std::vector<int>& order) {
    order.push_back(1);
    co_await WaitSeconds{0.1};
    order.push_back(2);
}

Routine nestedParent(std::vector<int>& order) {
    order.push_back(0);
    // The child runs its first step inside the parent's, so 0 and 1 are logged before the start
    // call returns; 3 has to wait until the child has logged 2.
    co_await nestedChild(order);
    order.push_back(3);
}
}  // namespace

TEST_F(RoutineFixture, StoppingItselfEndsAtItsNextWait) {
    int steps = 0;
    bool resumed = false;
    owner.startRoutine(stopSelfThenContinue(owner, steps, resumed));
    t.run(3);
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(resumed);
}

TEST_F(RoutineFixture, AnExceptionEndsOnlyThatRoutineAndIsLogged) {
    LogCapture log;
    int calls = 0;
    owner.startRoutine(throwAfterAFrame());
    owner.startRoutine(countEvery(0.0, calls));
    t.run(3);
    EXPECT_EQ(log.errorCount(), 1u);
    EXPECT_NE(log.joined().find("boom"), std::string::npos);
    EXPECT_NE(log.joined().find("'owner'"), std::string::npos);
    // One call per frame for three frames: the other routine's exception in the first of them cost
    // this one nothing.
    EXPECT_EQ(calls, 3);
}

TEST_F(RoutineFixture, AwaitingANestedRoutineResumesWhenItEnds) {
    std::vector<int> order;
    owner.startRoutine(nestedParent(order));
    EXPECT_EQ(order, (std::vector<int>{0, 1}));
    t.runSeconds(0.3);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

namespace {
Routine runToItsEnd() { co_await NextFrame{}; }
}  // namespace

// Ended routines leave their records and frames to the routines started
// after them: none of the old one's name, stop or wait may carry over.
TEST_F(RoutineFixture, ARoutineStartedAfterAnotherEndedCarriesNothingOfIt) {
    struct Case {
        const char* how;
        std::function<void(RoutineFixture&)> startAndEnd;
    };
    // The cases capture these by reference, so they are declared outside the loop and outlive
    // every routine started in it.
    int ignored = 0;
    bool flag = false;
    const std::vector<Case> cases = {
        {"stopped itself", [&](RoutineFixture& f) { f.owner.startRoutine(stopSelfThenContinue(f.owner, ignored, flag), "old"); }},
        {"stopped by name", [&](RoutineFixture& f) {
             // Ten seconds is far more than the frames run here, so this routine is stopped in the
             // middle of its wait. If a new routine inherited that wait, it would not count at
             // all.
             f.owner.startRoutine(countEvery(10.0, ignored), "old");
             f.owner.stopRoutines("old");
         }},
        {"ran to its end", [](RoutineFixture& f) { f.owner.startRoutine(runToItsEnd(), "old"); }},
        {"threw", [](RoutineFixture& f) { f.owner.startRoutine(throwAfterAFrame(), "old"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Takes in the error that the throwing case logs.
        LogCapture log;
        c.startAndEnd(*this);
        t.run(3);
        // The old routine must be gone before the new one starts, or the test would not show a
        // start after an end.
        ASSERT_EQ(world.liveRoutineCount(), 0u);
        int calls = 0;
        RoutineHandle fresh = owner.startRoutine(countEvery(0.0, calls));
        // The new routine has no name. Had it taken over "old" from the ended one, this would stop
        // it and `calls` would stay 0.
        owner.stopRoutines("old");
        t.run(3);
        EXPECT_EQ(calls, 3);
        EXPECT_TRUE(fresh.isRunning());
        // Stopped while `calls` still exists, and before the next case asks for a live count of
        // zero.
        owner.stopRoutine(fresh);
        t.run(1);
    }
}
