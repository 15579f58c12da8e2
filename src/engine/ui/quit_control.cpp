/*
 * Asks the world once, at creation, whether quitting is allowed, and deactivates the entity if
 * not.
 */
#include "engine/ui/quit_control.h"

#include "engine/core/entity.h"
#include "engine/core/world.h"

namespace engine {

const FieldTable<QuitControl> QuitControl::fields{};

void QuitControl::onCreate() {
    if (!world().quitAllowed()) entity().setActive(false);
}

}  // namespace engine
