#include "tutorials/tutorial_replay.h"

#include "engine/data/fields.h"
#include "engine/core/entity.h"
#include "engine/core/world.h"
#include "engine/data/prefs_store.h"
#include "engine/data/scene_manager.h"
#include "progress/pause_menu.h"

namespace game {

const engine::FieldTable<TutorialReplay> TutorialReplay::fields{
    engine::operation("ReplayTutorials", &TutorialReplay::ReplayTutorials)};

void TutorialReplay::ReplayTutorials() {
    // Unfinished, the tutorials lead on from one to the next as the first time;
    // their end (or their skip control) sets both flags again.
    if (engine::PrefsStore* store = world().prefs()) {
        store->setInt("FinishedTutorial", 0);
        store->setInt("FinishedMenuTutorial", 0);
    }
    PauseMenu::EndPause(world());
    world().scenes().load(kFirstTutorialScene);
    // A menu's music kept across loads would play on through the tutorial
    // battles; the first of them brings its own once this one is gone.
    if (engine::Entity* sound = world().findByName("SoundManager")) world().destroy(*sound);
}

}  // namespace game
