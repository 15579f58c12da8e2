#pragma once
// What the mouse and the touch input components share: the three click
// events and the rule that tells a single click from a double click.
//
// A press that hits something either completes a double click (within
// `_maxDoubleTapTime` of game clock and `_maxDistance` of the waiting press)
// or starts a wait of `_maxDoubleTapTime` seconds of real time, after which
// the latest press is reported as a single click. The double-click test uses
// the scaled game clock while the wait counts real time, so at time scale 0
// every second press inside the real-time window counts as in time.
#include <string>

#include "engine/physics/fwd.h"
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"

namespace game {

class ClickClassifier : public engine::Component {
public:
    engine::Event<engine::EntityRef> OnUnitDoubleClick;  // a hero's entity
    engine::Event<engine::EntityRef> OnUnitClick;        // a hero's or an enemy's entity
    engine::Event<engine::Vec3> OnFieldClick;            // (hit x, hit y, 0)

protected:
    // The stored ray-cast result. A handle, not the physics layer's pointer,
    // because the single click reads it 0.3 s later.
    struct PointerHit {
        engine::Vec2 point;
        engine::Ref<engine::Collider> collider;  // none when nothing was hit
    };

    // `logsSingleClicks`: the touch variant also logs the single-click path.
    explicit ClickClassifier(bool logsSingleClicks) : logsSingleClicks_(logsSingleClicks) {}

    // Ray-casts the world point against the pointer layers, units before the
    // field, and stores the result in `_hit` whether or not it hit anything.
    void castAt(engine::Vec2 worldPoint);
    // The entity a press on the collider of `_hit` is a press on: the unit
    // whose body the collider belongs to (a unit's tap area is a child
    // collider on the layer "UI", wider than its body), else the collider's
    // own entity (the field).
    engine::EntityRef pressedEntity() const;
    // Classifies a press whose ray cast (`_hit`) hit something.
    void classifyPress();
    // The squared distance between the last stored press and `_hit`.
    float distanceSquaredToLastPress() const;
    static std::string describe(engine::Vec2 point);
    static std::string describe(engine::EntityRef entity);

    PointerHit _hit;
    engine::EntityRef _objectClicked;
    bool _wasClicked = false;
    double _timeOfLastTouch = 0;  // game clock, seconds
    static constexpr double _maxDoubleTapTime = 0.3;  // seconds
    engine::Vec2 _lastTouchPosition;
    static constexpr float _maxDistance = 3;  // world units

private:
    engine::Routine SingleOrDouble();
    void SingleClick(engine::EntityRef collider, const PointerHit& hit);
    void DoubleClick(engine::EntityRef collider, const PointerHit& hit);

    bool logsSingleClicks_;
};

// The scene's one component of type T: the one `world` keeps while it lives,
// else the first active one of the loaded scenes, which the world then keeps.
template <typename T>
T* findSceneInstance(engine::World& world) {
    engine::Ref<T>& kept = world.instance<engine::Ref<T>>();
    if (T* live = kept.get()) return live;
    T* found = world.findComponent<T>();
    kept = engine::refTo(found);
    return found;
}

}  // namespace game
