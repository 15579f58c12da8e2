#pragma once
// Switches an enemy between its two behaviours: no living hero left turns
// AI1 off and AI2 on; no pickup left does the reverse. It only changes the
// enabled states; routines already running go on (see AI1, AI2).
#include "engine/core/component.h"

namespace game {

class AI1;
class AI2;

class AILogic : public engine::Component {
public:
    void onStart() override;

private:
    void onNoTarget();
    void onNoHill();

    // On this entity: they live and die with it.
    AI1* _AI1 = nullptr;
    AI2* _AI2 = nullptr;
};

}  // namespace game
