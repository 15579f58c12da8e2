/*
 * Folds queued events into the state that a frame reads. beginFrame clears what lasts one frame,
 * then feeds the queue to apply until it is empty or an event refuses. The refused event stays at
 * the front and holds back those behind it, so the order never changes. Touches and the pointer
 * button meet in pointerDown and pointerUp, which a touch calls only if it drives the pointer.
 */
#include "engine/input/input.h"

#include <algorithm>

namespace engine {

void Input::beginFrame() {
    pressed_ = released_ = back_ = false;
    focusChanges_.clear();
    // A finished touch stays listed for the frame in which it ended and goes here, at the start of
    // the next.
    std::erase_if(touches_, [](const ActiveTouch& t) {
        return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Cancelled;
    });
    for (ActiveTouch& t : touches_) t.touch.phase = TouchPhase::Stationary;
    while (!queue_.empty() && apply(queue_.front())) queue_.pop_front();
}

// The pointer leads into touches_, so it must not be kept past the next beginFrame, which erases
// and adds elements.
const Touch* Input::touchByFingerId(int fingerId) const {
    for (const ActiveTouch& t : touches_)
        if (t.touch.fingerId == fingerId) return &t.touch;
    return nullptr;
}

Input::ActiveTouch* Input::findDevice(int64_t device) {
    // Finished touches are passed over, so a device id used again within the frame starts a new
    // touch.
    for (ActiveTouch& t : touches_)
        if (t.device == device && t.touch.phase != TouchPhase::Ended && t.touch.phase != TouchPhase::Cancelled) return &t;
    return nullptr;
}

int Input::freeFingerId() const {
    // Counts up to the first gap: with 0 and 2 listed the answer is 1. A touch that ended this
    // frame still holds its id.
    int id = 0;
    while (touchByFingerId(id)) ++id;
    return id;
}

void Input::pointerDown(Vec2 at) {
    pointer_ = at;
    pressed_ = held_ = true;
}

void Input::pointerUp(Vec2 at, bool cancelled) {
    pointer_ = at;
    if (held_ && !cancelled) released_ = true;
    held_ = false;
}

bool Input::apply(const InputEvent& e) {
    using Kind = InputEvent::Kind;
    switch (e.kind) {
        case Kind::PointerDown:
            // Down, up, down in one batch: the first two set pressed_ and released_ in this frame,
            // the second down waits.
            if (pressed_) return false;
            pointerDown(e.position);
            return true;
        case Kind::PointerUp:
            pointerUp(e.position);
            return true;
        case Kind::PointerMove:
            pointer_ = e.position;
            return true;
        case Kind::Back:
            back_ = true;
            return true;
        case Kind::FocusLost:
        case Kind::FocusGained:
            focusChanges_.push_back(e.kind == Kind::FocusGained);
            return true;
        case Kind::TouchDown: {
            if (findDevice(e.device)) return true;  // a repeated down of a finger already down
            bool first = touches_.empty() || std::all_of(touches_.begin(), touches_.end(), [](const ActiveTouch& t) {
                return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Cancelled;
            });
            if (first && pressed_) return false;
            // drivesPointer is settled here for the touch's whole life: when the first finger
            // lifts, a second one still down does not take over the pointer.
            touches_.push_back({{freeFingerId(), TouchPhase::Began, e.position}, e.device, first});
            if (first) pointerDown(e.position);
            return true;
        }
        case Kind::TouchMove:
            if (ActiveTouch* t = findDevice(e.device)) {
                t->touch.position = e.position;
                // A finger that lands and moves in one frame stays Began, at its newest position.
                if (t->touch.phase != TouchPhase::Began) t->touch.phase = TouchPhase::Moved;
                if (t->drivesPointer) pointer_ = e.position;
            }
            return true;
        case Kind::TouchUp:
        case Kind::TouchCancel:
            if (ActiveTouch* t = findDevice(e.device)) {
                if (t->touch.phase == TouchPhase::Began) return false;  // let the frame see it begin
                t->touch.position = e.position;
                t->touch.phase = e.kind == Kind::TouchUp ? TouchPhase::Ended : TouchPhase::Cancelled;
                if (t->drivesPointer) pointerUp(e.position, e.kind == Kind::TouchCancel);
            }
            return true;
    }
    return true;
}

}  // namespace engine
