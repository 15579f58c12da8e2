#pragma once
// Has no effect: its destroy hook does nothing. It exists so that the
// templates that carry it load.
#include "engine/core/component.h"

namespace game {

class DamageOnDestroy : public engine::Component {};

}  // namespace game
