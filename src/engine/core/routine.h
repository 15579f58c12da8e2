#pragma once
// Routines: actions that run across frames, as C++20 coroutines.
//
//   Routine blink(SpriteManager& s) { s.on(); co_await WaitSeconds{0.1f}; s.off(); }
//   component.startRoutine(blink(*this));
//
// The coroutine is created suspended; starting it runs its first step at once,
// inside the start call, up to its first wait. A routine belongs to the
// component that started it and ends without running on when that
// component's entity is deactivated or destroyed.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace engine {

class Component;
struct RoutineState;

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, NextPhysicsStep, Routine, Until };

struct WaitCondition {
    WaitKind kind = WaitKind::None;
    double until = 0;         // clock value at which a timed wait ends
    uint64_t sinceFrame = 0;  // a wait never ends in the frame in which it began
    uint64_t sinceStep = 0;
    uint64_t routineId = 0;   // for WaitKind::Routine
    std::function<bool()> predicate;
};

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
        // Frames come from blocks of ended routines (routine_frames.cpp):
        // routines start every few frames of a battle.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

    // `co_await nested()` starts `nested` under the same owner and resumes
    // when it ends (at once, if it ends within its first step).
    struct NestedAwaiter;
    NestedAwaiter operator co_await() &&;

private:
    Handle handle_;
};

// Identifies a started routine; stays valid (and harmless) after it ends.
struct RoutineHandle {
    uint64_t id = 0;
    bool isRunning() const;
    explicit operator bool() const { return id != 0; }
};

namespace detail {
// Stores the wait on the suspended routine; returns false when the wait
// is already over (nested routine finished) and the routine goes on.
bool suspendOn(Routine::Handle h, WaitCondition wait);
uint64_t startNested(Routine::Handle parent, Routine child);
}  // namespace detail

struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

// Seconds of scaled game time: stands still while the time scale is 0.
struct WaitSeconds : WaitBase {
    double seconds;
    explicit WaitSeconds(double s) : seconds(s) {}
    bool await_suspend(Routine::Handle h) const;
};

// Seconds of real (unscaled) time.
struct WaitRealSeconds : WaitBase {
    double seconds;
    explicit WaitRealSeconds(double s) : seconds(s) {}
    bool await_suspend(Routine::Handle h) const;
};

struct NextFrame : WaitBase {
    bool await_suspend(Routine::Handle h) const;
};

struct NextPhysicsStep : WaitBase {
    bool await_suspend(Routine::Handle h) const;
};

// Checked once a frame, from the next frame on.
struct WaitUntil : WaitBase {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_suspend(Routine::Handle h) const;
};

// Waits until an already started routine ends.
struct WaitRoutine : WaitBase {
    RoutineHandle routine;
    explicit WaitRoutine(RoutineHandle r) : routine(r) {}
    bool await_suspend(Routine::Handle h) const;
};

struct Routine::NestedAwaiter : WaitBase {
    Routine child;
    bool await_suspend(Routine::Handle h);
};

inline Routine::NestedAwaiter Routine::operator co_await() && { return NestedAwaiter{{}, std::move(*this)}; }

}  // namespace engine
