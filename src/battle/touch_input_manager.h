#pragma once
// Pointer input from the first touch, with a stricter over-UI test and a
// fuller debug log. Nothing in the game listens to it; it serves debugging
// on a device.
#include "battle/click_classifier.h"

namespace game {

class TouchInputManager : public ClickClassifier {
public:
    TouchInputManager() : ClickClassifier(true) {}
    static TouchInputManager* Instance(engine::World& world) { return findSceneInstance<TouchInputManager>(world); }

    void onFrame() override;

private:
    // True when any UI raycast target lies under the pointer.
    bool IsPointerOverUIObject() const;
};

}  // namespace game
