#pragma once
// Marks the button that is a screen's way back one step: when the player
// presses Back (a phone's back key, the browser's Back, Escape) while the
// button is shown and can be tapped, it is clicked as by a tap.
//   "BackControl": {}
#include "engine/core/component.h"
#include "engine/data/fields.h"

namespace engine {

class BackControl : public Component {
public:
    void onFrame() override;
    static const FieldTable<BackControl> fields;
};

}  // namespace engine
