/*
 * Follows the first finger on the field and classifies its touch in the frame it begins. Touches
 * over the UI are dropped; otherwise the position is cast through the main camera, and a hit
 * updates the pressed entity before the touch phase is looked at.
 */
#include "battle/touch_input_manager.h"

#include <fmt/format.h>

#include "engine/render/camera.h"
#include "engine/core/log.h"
#include "engine/presentation/presentation.h"
#include "engine/physics/collider.h"

namespace game {

void TouchInputManager::onFrame() {
    auto& presentation = engine::Presentation::of(world());
    const engine::Input& input = presentation.input();
    if (input.touchCount() == 0) return;
    const engine::Touch& touch = input.touch(0);
    // Two tests: the first asks about this finger by its id, the second raycasts the UI at the
    // pointer position. Either one ends the frame before `_hit` and `_objectClicked` are touched.
    if (presentation.isPointerOverUI(touch.fingerId) || IsPointerOverUIObject()) return;
    engine::Camera* camera = engine::Camera::main(world());
    if (!camera) {
        engine::logError("TouchInputManager: no main camera to place the touch on the field");
        return;
    }
    // Every frame of a touch moves `_hit` and `_objectClicked` with the finger;
    // only the frame in which it began is classified.
    castAt(camera->screenToWorld(touch.position).xy());
    if (!_hit.collider) return;
    _objectClicked = pressedEntity();
    // Reached only with a collider under the finger, so a touch lifted over the UI or off every
    // collider logs no end.
    if (touch.phase == engine::TouchPhase::Ended) {
        engine::logMessage("Touch ended");
        return;
    }
    if (touch.phase != engine::TouchPhase::Began) return;
    engine::Entity& hitEntity = _hit.collider->entity();
    engine::logMessage(fmt::format("Object clicked: {} in position: {}, impact point is: {} and distance^2 = {}",
                                   describe(_objectClicked), describe(hitEntity.position().xy()), describe(_hit.point),
                                   distanceSquaredToLastPress()));
    classifyPress();
}

bool TouchInputManager::IsPointerOverUIObject() const {
    auto& presentation = engine::Presentation::of(world());
    return !presentation.raycastUI(presentation.input().pointerPosition()).empty();
}

}  // namespace game
