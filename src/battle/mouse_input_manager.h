#pragma once
// Pointer input from the primary button: the variant the battle manager
// listens to. A first finger on a touch screen arrives as this button.
#include "battle/click_classifier.h"

namespace game {

class MouseInputManager : public ClickClassifier {
public:
    MouseInputManager() : ClickClassifier(false) {}
    static MouseInputManager* Instance(engine::World& world) { return findSceneInstance<MouseInputManager>(world); }

    void onFrame() override;
};

}  // namespace game
