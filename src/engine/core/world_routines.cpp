// The routine scheduler of the World.
#include <algorithm>
#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/detail/routine_state.h"
#include "engine/core/world.h"

namespace engine {

// An invalid routine or an inactive entity yields an empty handle and no record. Otherwise the
// routine runs up to its first wait before this returns, so it may already have ended when the
// caller gets the handle.
RoutineHandle World::startRoutine(Component& owner, Routine routine, std::string_view name) {
    if (!routine.valid()) return {};
    if (!owner.entity().activeInHierarchy()) {
        logError(fmt::format("Routine could not be started because the entity '{}' is inactive", owner.entity().name()));
        return {};
    }
    std::unique_ptr<RoutineState> state;
    if (spareRoutines_.empty()) {
        state = std::make_unique<RoutineState>();
    } else {
        state = std::move(spareRoutines_.back());
        spareRoutines_.pop_back();
        // A spare record still carries its last run's state. The id, handle, owner and name are
        // overwritten below, and linkToOwner resets the links.
        state->wait = {};
        state->running = 0;
        state->stopRequested = false;
        state->done = false;
    }
    // Ids only grow and records are appended, so routines_ stays sorted by id, which the binary
    // searches below depend on. The first id is 1, leaving 0 to mean no routine.
    state->id = ++nextRoutineId_;
    state->handle = routine.release();
    state->owner = &owner;
    state->name.assign(name);  // keeps the reused record's buffer
    // The awaiters get only the coroutine handle and reach the record through its promise. The
    // record is on the heap, so this pointer survives growth of routines_.
    state->handle.promise().state = state.get();
    RoutineState& r = *state;
    routines_.push_back(std::move(state));
    linkToOwner(r);
    resume(r);  // the first step runs inside the start call
    return RoutineHandle{r.id};
}

// Runs one step, up to the next wait or the end. While running is above zero, stop() defers and
// resumeRoutines skips the record. The old wait is cleared first because the step's own co_await
// writes the new one.
void World::resume(RoutineState& r) {
    ++r.running;
    r.wait = {};
    r.handle.resume();
    --r.running;
    if (r.handle.done()) {
        if (std::exception_ptr error = r.handle.promise().error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                reportHookError(*r.owner, "routine", e.what());
            } catch (...) {
                reportHookError(*r.owner, "routine", "unknown exception");
            }
        }
        finishRoutine(r);
    } else if (r.stopRequested) {
        finishRoutine(r);  // stopped from inside: its step ran to its wait, now it ends
    }
}

// Marks the record done before destroying the frame, since destructors of the frame's locals may
// call back into stop(). The record itself stays in routines_ until compactRoutines.
void World::finishRoutine(RoutineState& r) {
    if (r.done) return;
    r.done = true;
    // A stop requested during a step has already unlinked the record.
    if (!r.stopRequested) unlinkFromOwner(r);
    Routine::Handle h = std::exchange(r.handle, {});
    if (h) h.destroy();
}

void World::linkToOwner(RoutineState& r) {
    Component& owner = *r.owner;
    r.previousOfOwner = owner.lastRoutine_;
    r.nextOfOwner = nullptr;
    (owner.lastRoutine_ ? owner.lastRoutine_->nextOfOwner : owner.firstRoutine_) = &r;
    owner.lastRoutine_ = &r;
}

void World::unlinkFromOwner(RoutineState& r) {
    Component& owner = *r.owner;
    (r.previousOfOwner ? r.previousOfOwner->nextOfOwner : owner.firstRoutine_) = r.nextOfOwner;
    (r.nextOfOwner ? r.nextOfOwner->previousOfOwner : owner.lastRoutine_) = r.previousOfOwner;
    r.previousOfOwner = r.nextOfOwner = nullptr;
}

void World::stop(RoutineState& r) {
    // Without this check a second stop during the same step would unlink the record twice and
    // corrupt the owner's list.
    if (r.done || r.stopRequested) return;
    if (r.running > 0) {
        // Never destroy a frame that is on the call stack: it ends when its
        // step returns, by which time its owner may be gone.
        unlinkFromOwner(r);
        r.stopRequested = true;
    } else {
        finishRoutine(r);
    }
}

void World::stopRoutine(RoutineHandle handle) {
    auto it = std::lower_bound(routines_.begin(), routines_.end(), handle.id,
                               [](const auto& r, uint64_t id) { return r->id < id; });
    if (it != routines_.end() && (*it)->id == handle.id) stop(**it);
}

// Each stop takes the routine off its owner's list and starts the walk over:
// ending a routine destroys its frame, whose locals may end others of the
// same owner.
template <typename Pick>
void World::stopOwned(const Component& owner, Pick pick) {
    // With A, B, C listed and only B picked: A is passed, B is stopped, the walk restarts at A,
    // passes C and ends.
    for (RoutineState* r = owner.firstRoutine_; r;) {
        if (!pick(*r)) {
            r = r->nextOfOwner;
            continue;
        }
        stop(*r);
        r = owner.firstRoutine_;
    }
}

void World::stopRoutines(const Component& owner) {
    stopOwned(owner, [](const RoutineState&) { return true; });
}

void World::stopRoutines(const Component& owner, std::string_view name) {
    stopOwned(owner, [name](const RoutineState& r) { return r.name == name; });
}

void World::stopRoutinesOfEntity(const Entity& e) {
    for (const auto& c : e.components()) stopRoutines(*c);
}

// A routine stopped from inside its own step still counts as running until that step returns.
bool World::isRoutineRunning(uint64_t id) const {
    auto it = std::lower_bound(routines_.begin(), routines_.end(), id,
                               [](const auto& r, uint64_t v) { return r->id < v; });
    return it != routines_.end() && (*it)->id == id && !(*it)->done;
}

size_t World::liveRoutineCount() const {
    return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(), [](const auto& r) { return !r->done; }));
}

bool World::waitOver(const RoutineState& r, bool physicsStep) const {
    const WaitCondition& w = r.wait;
    // A wait recorded at step count 7 ends once the count is 8.
    if (physicsStep) return w.kind == WaitKind::NextPhysicsStep && clock_.physicsStepCount() > w.sinceStep;
    // This holds for zero-length waits too: one recorded at frame count 10 can end at 11 at the
    // earliest.
    if (clock_.frameCount() <= w.sinceFrame) return false;  // never in the frame the wait began
    switch (w.kind) {
        case WaitKind::GameSeconds: return clock_.gameClock() >= w.until;
        case WaitKind::RealSeconds: return clock_.realTime() >= w.until;
        case WaitKind::NextFrame: return true;
        // A nested child has a higher id than its parent and is visited after it, so when the
        // child ends during a frame pass the parent continues in the next one.
        case WaitKind::Routine: return !isRoutineRunning(w.routineId);
        case WaitKind::Until: return w.predicate();
        case WaitKind::NextPhysicsStep:
        case WaitKind::None: return false;
    }
    return false;
}

void World::resumeRoutines(bool physicsStep) {
    // Routines started during this pass wait for the next one.
    size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineState& r = *routines_[i];
        // Resuming a coroutine that is not suspended is undefined behaviour, so one already on the
        // call stack is skipped.
        if (r.done || r.running > 0) continue;
        bool over = false;
        try {
            over = waitOver(r, physicsStep);
        } catch (const std::exception& e) {
            reportHookError(*r.owner, "routine wait", e.what());
            // Ending the routine here means a throwing predicate is reported once, not again every
            // frame.
            finishRoutine(r);
            continue;
        }
        if (over) resume(r);
    }
    if (!physicsStep) compactRoutines();
}

// Moving a record out leaves a null pointer, and erasing the nulls keeps the rest in id order.
void World::compactRoutines() {
    for (std::unique_ptr<RoutineState>& r : routines_)
        if (r->done && r->running == 0) spareRoutines_.push_back(std::move(r));
    std::erase(routines_, nullptr);
}

namespace detail {

// Stamps the wait with the current world's counts, so the routine's own world must be current when
// it awaits. Returning true keeps the coroutine suspended.
bool suspendOn(Routine::Handle h, WaitCondition wait) {
    RoutineState* r = h.promise().state;
    World* world = World::current();
    wait.sinceFrame = world->clock().frameCount();
    wait.sinceStep = world->clock().physicsStepCount();
    r->wait = std::move(wait);
    return true;
}

// The child shares its parent's owner and name, so stopping routines by either one ends both.
uint64_t startNested(Routine::Handle parent, Routine child) {
    RoutineState* r = parent.promise().state;
    return r->owner->world().startRoutine(*r->owner, std::move(child), r->name).id;
}

}  // namespace detail

// Handles carry no world, so the id is looked up in whichever world is current.
bool RoutineHandle::isRunning() const { return id != 0 && World::current() && World::current()->isRoutineRunning(id); }

bool WaitSeconds::await_suspend(Routine::Handle h) const {
    WaitCondition w;
    w.kind = WaitKind::GameSeconds;
    // The deadline is absolute: 1.5 seconds from game clock 12.0 gives 13.5, and the first frame
    // pass at or past that resumes the routine.
    w.until = World::current()->clock().gameClock() + seconds;
    return detail::suspendOn(h, std::move(w));
}

bool WaitRealSeconds::await_suspend(Routine::Handle h) const {
    WaitCondition w;
    w.kind = WaitKind::RealSeconds;
    w.until = World::current()->clock().realTime() + seconds;
    return detail::suspendOn(h, std::move(w));
}

bool NextFrame::await_suspend(Routine::Handle h) const {
    WaitCondition w;
    w.kind = WaitKind::NextFrame;
    return detail::suspendOn(h, std::move(w));
}

bool NextPhysicsStep::await_suspend(Routine::Handle h) const {
    WaitCondition w;
    w.kind = WaitKind::NextPhysicsStep;
    return detail::suspendOn(h, std::move(w));
}

// The predicate is first tested in a later frame, even if it already holds now.
bool WaitUntil::await_suspend(Routine::Handle h) const {
    WaitCondition w;
    w.kind = WaitKind::Until;
    w.predicate = predicate;
    return detail::suspendOn(h, std::move(w));
}

bool WaitRoutine::await_suspend(Routine::Handle h) const {
    // Returning false continues the coroutine at once, so waiting for an ended routine costs no
    // frame.
    if (!routine.isRunning()) return false;
    WaitCondition w;
    w.kind = WaitKind::Routine;
    w.routineId = routine.id;
    return detail::suspendOn(h, std::move(w));
}

// The child takes its first step here. If it ends without waiting, the parent goes on in the same
// frame. An exception in the child is reported and ends only the child; the parent then continues
// as after a normal end.
bool Routine::NestedAwaiter::await_suspend(Routine::Handle h) {
    uint64_t id = detail::startNested(h, std::move(child));
    return WaitRoutine{RoutineHandle{id}}.await_suspend(h);
}

}  // namespace engine
