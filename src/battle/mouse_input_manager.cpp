#include "battle/mouse_input_manager.h"

#include "platform/camera.h"
#include "platform/log.h"
#include "platform/presentation.h"

namespace game {

void MouseInputManager::onFrame() {
    auto& presentation = engine::Presentation::of(world());
    if (!presentation.input().pointerPressedThisFrame() || presentation.isPointerOverUI()) return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        engine::logError("MouseInputManager: no main camera to place the press on the field");
        return;
    }
    castAt(camera->screenToWorld(presentation.input().pointerPosition()).xy());
    if (!_hit.collider) return;
    _objectClicked = _hit.collider->entityRef();
    classifyPress();
}

}  // namespace game
