#include "sound/register.h"

#include "platform/registry.h"

namespace game {

void registerSoundComponents(engine::Registry&) {}

}  // namespace game
