#pragma once
#include "engine/data/fwd.h"

namespace engine {
// The components of render, ui, animation and audio (none of which has a
// system of its own to install), and the presentation system of every World.
void registerPresentationComponents(Registry& registry);
}  // namespace engine
