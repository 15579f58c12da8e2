#pragma once
// Starts the red fill's animation in its calm state: the animator's bool
// "loosing" is cleared when the entity starts.
#include "engine/core/component.h"

namespace game {

class red_fill_animation : public engine::Component {
public:
    void onStart() override;
};

}  // namespace game
