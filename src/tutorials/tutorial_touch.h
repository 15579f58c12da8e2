#pragma once
// A step that completes on the first frame, once it is current, in which
// exactly one touch is on the screen or the primary pointer button goes
// down. A finger held over several frames counts in each of them, so two
// touch steps in a row would both complete on one long press: scenes put a
// step of another kind between them.
#include "tutorials/tutorial.h"

namespace game {

class Tutorial_Touch : public Tutorial {
public:
    void CheckIfHappening() override;
    void onFrame() override;

    static const engine::FieldTable<Tutorial_Touch> fields;

private:
    bool touchedThisFrame() const;

    bool m_IsCurrentTutorial = false;
};

}  // namespace game
