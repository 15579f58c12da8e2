#pragma once
// A step that completes one frame after it becomes current. Its flag starts
// set, so a delay step that is not yet current clears it in its first frame
// and completes nothing; becoming current sets it again. Its bubble stays
// shown after it has completed.
#include "tutorials/tutorial.h"

namespace game {

class Tutorial_Delay : public Tutorial {
public:
    void CheckIfHappening() override;
    void onFrame() override;

    static const engine::FieldTable<Tutorial_Delay> fields;

private:
    bool m_IsCurrentTutorial = true;
    float m_DelayTime = 1;  // seconds; authored, but the step waits one frame whatever it says
};

}  // namespace game
