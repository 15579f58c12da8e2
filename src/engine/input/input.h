#pragma once
// Pointer and touch state of one frame. Window events and scripted events
// (--input) both arrive as InputEvent and take the same path: queued, then
// applied at the start of the next frame, so every frame hook of a frame sees
// the same state. Positions are screen pixels of the window (origin top
// left, y down).
//
// A touch of the first finger (no other finger down) is also reported as a
// press of the primary pointer button, and its end as the release (a
// cancelled touch lets go without a release); the library's own
// touch-to-mouse emulation is switched off so that a tap counts once.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int fingerId = 0;  // the lowest id free when the finger came down
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
};

struct InputEvent {
    // Back: the Escape key, or the phone's Back key. FocusLost and
    // FocusGained: the window's focus or the app's foreground, which the
    // presentation tells the world once the frame's events are applied.
    enum class Kind {
        PointerDown, PointerUp, PointerMove, TouchDown, TouchMove, TouchUp, TouchCancel, Back, FocusLost, FocusGained
    };
    Kind kind = Kind::PointerMove;
    Vec2 position;
    int64_t device = 0;  // the source's own finger id, for touch events
};

class Input {
public:
    void queue(const InputEvent& event) {
        if (listener_) listener_(event);
        queue_.push_back(event);
    }
    // Hears every event as it is queued, window and script alike (--record).
    void setListener(std::function<void(const InputEvent&)> listener) { listener_ = std::move(listener); }
    // Applies the queued events for a new frame. An event that would hide
    // something of this frame (a second press, the end of a touch that began
    // in this frame) waits for the next frame instead.
    void beginFrame();

    bool pointerPressedThisFrame() const { return pressed_; }
    bool pointerReleasedThisFrame() const { return released_; }
    bool pointerHeld() const { return held_; }
    Vec2 pointerPosition() const { return pointer_; }
    bool backPressedThisFrame() const { return back_; }
    // The focus changes of this frame in their order: true for a gain.
    const std::vector<bool>& focusChangesThisFrame() const { return focusChanges_; }

    int touchCount() const { return static_cast<int>(touches_.size()); }
    // Touches in the order their fingers came down.
    const Touch& touch(int index) const { return touches_.at(static_cast<size_t>(index)).touch; }
    const Touch* touchByFingerId(int fingerId) const;

private:
    struct ActiveTouch {
        Touch touch;
        int64_t device;
        bool drivesPointer;
    };
    // False when the event has to wait for the next frame.
    bool apply(const InputEvent& e);
    ActiveTouch* findDevice(int64_t device);
    int freeFingerId() const;
    void pointerDown(Vec2 at);
    // A cancelled touch lets go of the button without a release: no tap.
    void pointerUp(Vec2 at, bool cancelled = false);

    std::deque<InputEvent> queue_;
    std::function<void(const InputEvent&)> listener_;
    std::vector<ActiveTouch> touches_;
    bool pressed_ = false, released_ = false, held_ = false, back_ = false;
    std::vector<bool> focusChanges_;
    Vec2 pointer_;
};

}  // namespace engine
