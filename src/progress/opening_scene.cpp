/*
 * Waits out the opening delay, then picks the first scene from what the store says of earlier
 * starts. With tutorialPlayed at 1, laterStartScene chooses between a tutorial battle, the menu
 * tutorial and the home menu; otherwise firstRun prepares the progress and the first tutorial
 * loads.
 */
#include "progress/opening_scene.h"

#include "engine/data/fields.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/prefs_store.h"
#include "engine/data/scene_manager.h"
#include "progress/game_status.h"
#include "progress/reset_game_status.h"
#include "progress/tutorial_bookmark.h"

namespace game {

const engine::FieldTable<OpeningScene> OpeningScene::fields{
    engine::field("gs", &OpeningScene::gs),
};

void OpeningScene::onStart() { startRoutine(StartDelay(), "StartDelay"); }

engine::Routine OpeningScene::StartDelay() {
    engine::Clock& clock = world().clock();
    double until = clock.realTime() + kDelaySeconds;
    while (clock.realTime() < until) co_await engine::NextFrame{};
    engine::PrefsStore* store = world().prefs();
    // A missing store counts as a first run, the same as a store without the key.
    if (store && store->getInt("tutorialPlayed", 0) == 1) {
        world().scenes().load(laterStartScene(*store));
        co_return;
    }
    firstRun();
    world().scenes().load("Tutorial1.1");
}

// A start that ended in a tutorial battle, or in the menu tutorial (its
// battles done, its menus not), takes it up again rather than leave it
// unfinished.
std::string OpeningScene::laterStartScene(const engine::PrefsStore& store) const {
    std::string battle = TutorialBookmark::toResume(store, world().scenes());
    // A battle to resume comes before the menu tutorial, whatever the two finished marks say.
    if (!battle.empty()) return battle;
    bool menuTutorialLeft = store.getInt("FinishedTutorial", 0) == 1 && store.getInt("FinishedMenuTutorial", 0) != 1;
    return menuTutorialLeft ? "TutorialHomeMenu" : "HomeMenu";
}

void OpeningScene::firstRun() {
    if (auto* reset = entity().getComponent<ResetGameStatus>())
        reset->ResetGameStatusDataOpenScene();
    else
        engine::logError("OpeningScene on " + entity().name() + ": no ResetGameStatus; the progress is not reset");
    // Marked after the reset, so that nothing the reset writes can undo it, and before the
    // tutorial loads, so that a start broken off there goes through laterStartScene next time.
    if (engine::PrefsStore* store = world().prefs()) store->setInt("tutorialPlayed", 1);
    engine::Entity* holder = gs.get();
    if (auto* status = holder ? holder->getComponent<GameStatus>() : nullptr) status->tutorialPlayed = 1;
}

}  // namespace game
