#include "battle/click_classifier.h"

#include <fmt/format.h>

#include "foundation/global_code_settings.h"
#include "engine/data/assets.h"
#include "engine/core/log.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/collider.h"

namespace game {

namespace {
// Presses exactly at the window's edge still pair up: the summed clock and a
// position taken through screen pixels land a few ulps off the round value.
constexpr double kClockSlack = 1e-6;   // seconds
constexpr float kDistanceSlack = 1e-4f;  // squared world units
constexpr const char* kWaitName = "SingleOrDouble";
}  // namespace

void ClickClassifier::castAt(engine::Vec2 worldPoint) {
    auto* physics = world().system<engine::PhysicsSystem>();
    uint32_t mask = world().assets().layers().mask(GlobalCodeSettings::Layers_Mouse_RayCast_Relate);
    // A zero direction makes a point query, which puts bodies (units) before scenery (the field).
    engine::RaycastHit hit = physics->raycast(worldPoint, {0, 0}, engine::PhysicsSystem::kUnlimited, mask);
    _hit = hit ? PointerHit{hit.point, engine::refTo(hit.collider)} : PointerHit{};
}

engine::EntityRef ClickClassifier::pressedEntity() const {
    engine::Collider* collider = _hit.collider.get();
    if (!collider) return {};
    auto* body = collider->entity().getComponentInParent<engine::Rigidbody2D>();
    return body ? body->entityRef() : collider->entityRef();
}

float ClickClassifier::distanceSquaredToLastPress() const { return (_hit.point - _lastTouchPosition).sqrMagnitude(); }

void ClickClassifier::classifyPress() {
    double now = world().clock().gameClock();
    if (_wasClicked) {
        bool inTime = now - _timeOfLastTouch <= _maxDoubleTapTime + kClockSlack;
        bool near = distanceSquaredToLastPress() <= _maxDistance * _maxDistance + kDistanceSlack;
        if (inTime && near) {
            engine::logMessage("Double Touch detected");
            DoubleClick(_objectClicked, _hit);
            _wasClicked = false;
            // The first press's wait must not report a press that comes after the double click.
            stopRoutines(kWaitName);
        }
    } else {
        _wasClicked = true;
        startRoutine(SingleOrDouble(), kWaitName);
    }
    _timeOfLastTouch = now;
    _lastTouchPosition = _hit.point;
}

engine::Routine ClickClassifier::SingleOrDouble() {
    co_await engine::WaitRealSeconds{_maxDoubleTapTime};
    if (!_wasClicked) co_return;
    if (logsSingleClicks_) engine::logMessage("Single Touch detected");
    _wasClicked = false;
    // A latest press that hit nothing is no click (it would send a hero to the point (0, 0)).
    if (_hit.collider) SingleClick(_objectClicked, _hit);
    stopRoutines(kWaitName);
}

void ClickClassifier::SingleClick(engine::EntityRef collider, const PointerHit& hit) {
    if (logsSingleClicks_)
        engine::logMessage(
            fmt::format("Single FUNCTION called with object {} on point {}", describe(collider), describe(hit.point)));
    engine::Entity* clicked = collider.get();
    if (!clicked) return;
    if (clicked->compareTag("HeroUnit") || clicked->compareTag("EnemyUnit"))
        OnUnitClick.raise(_objectClicked);
    else if (clicked->compareTag("Terrain"))
        OnFieldClick.raise({hit.point.x, hit.point.y, 0});
}

void ClickClassifier::DoubleClick(engine::EntityRef collider, const PointerHit& hit) {
    engine::logMessage(
        fmt::format("Double FUNCTION called with object {} on point {}", describe(collider), describe(hit.point)));
    if (engine::Entity* clicked = collider.get(); clicked && clicked->compareTag("HeroUnit"))
        OnUnitDoubleClick.raise(collider);
}

std::string ClickClassifier::describe(engine::Vec2 point) { return fmt::format("({:.2f}, {:.2f})", point.x, point.y); }

std::string ClickClassifier::describe(engine::EntityRef entity) {
    engine::Entity* e = entity.get();
    return e ? e->name() : "none";
}

}  // namespace game
