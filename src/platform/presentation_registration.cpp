#include "platform/builtin_components.h"

namespace engine {

void registerPresentationComponents(Registry&) {}

void installPresentation(World&) {}

}  // namespace engine
