/*
 * Writes both finish flags to the preferences, sets the clock's scale back to 1 and loads the home
 * menu; without a preferences store the flags are skipped but the menu still opens.
 */
#include "tutorials/tutorial_skip.h"

#include "engine/data/fields.h"
#include "engine/core/world.h"
#include "engine/data/prefs_store.h"
#include "engine/data/scene_manager.h"

namespace game {

const engine::FieldTable<TutorialSkip> TutorialSkip::fields{
    engine::operation("SkipTutorials", &TutorialSkip::SkipTutorials)};

void TutorialSkip::SkipTutorials() {
    if (engine::PrefsStore* store = world().prefs()) {
        store->setInt("FinishedTutorial", 1);
        store->setInt("FinishedMenuTutorial", 1);
    }
    world().clock().setTimeScale(1);
    world().scenes().load("HomeMenu");
}

}  // namespace game
