/*
 * Marks the active scene in the store at start, and later checks that mark to pick a scene to
 * resume.
 */
#include "progress/tutorial_bookmark.h"

#include "engine/core/world.h"
#include "engine/data/prefs_store.h"
#include "engine/data/scene_manager.h"

namespace game {

const engine::FieldTable<TutorialBookmark> TutorialBookmark::fields{};

void TutorialBookmark::onStart() {
    if (engine::PrefsStore* store = world().prefs()) store->setString(kKey, world().scenes().activeName());
}

void TutorialBookmark::clear(engine::World& world) {
    engine::PrefsStore* store = world.prefs();
    if (store && store->hasKey(kKey)) store->deleteKey(kKey);
}

std::string TutorialBookmark::toResume(const engine::PrefsStore& store, const engine::SceneManager& scenes) {
    // The finished flag is tested first, so a mark left in the store after the tutorial is
    // ignored.
    if (store.getInt("FinishedTutorial", 0) == 1) return "";
    std::string scene = store.getString(kKey, "");
    return scenes.buildIndexOf(scene) >= 0 ? scene : "";
}

}  // namespace game
