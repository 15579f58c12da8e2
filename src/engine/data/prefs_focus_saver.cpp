/*
 * Turns a loss of focus into an immediate preference save, and does nothing in a world without a
 * store.
 */
#include "engine/data/prefs_focus_saver.h"

#include <memory>

#include "engine/core/world.h"
#include "engine/data/prefs_store.h"

namespace engine {

void PrefsFocusSaver::install(World& world) { world.addOwnedSystem(std::make_unique<PrefsFocusSaver>()); }

void PrefsFocusSaver::onApplicationFocus(World& world, bool hasFocus) {
    // Unlike saveIfDirty(), save() ignores the retry wait after a failure.
    if (PrefsStore* store = world.prefs(); store && !hasFocus) store->save();
}

}  // namespace engine
