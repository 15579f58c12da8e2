/*
 * Turns a primary-button press on the field into a classified press. In the frame of the press,
 * unless the pointer is over the UI, the screen position goes through the main camera to castAt,
 * and classifyPress runs if a collider was hit.
 */
#include "battle/mouse_input_manager.h"

#include "engine/render/camera.h"
#include "engine/core/log.h"
#include "engine/presentation/presentation.h"
#include "engine/physics/collider.h"

namespace game {

void MouseInputManager::onFrame() {
    auto& presentation = engine::Presentation::of(world());
    if (!presentation.input().pointerPressedThisFrame() || presentation.isPointerOverUI()) return;
    engine::Camera* camera = engine::Camera::main(world());
    if (!camera) {
        engine::logError("MouseInputManager: no main camera to place the press on the field");
        return;
    }
    castAt(camera->screenToWorld(presentation.input().pointerPosition()).xy());
    if (!_hit.collider) return;
    _objectClicked = pressedEntity();
    classifyPress();
}

}  // namespace game
