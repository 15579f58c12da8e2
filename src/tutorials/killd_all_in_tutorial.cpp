/*
 * Counts deaths through callbacks and acts on the count in the frame hook. The start hook
 * subscribes one listener to each target's health, each death lowers the count, and the first
 * frame that finds it at zero runs the ending. The scene change waits in a routine, so frames go
 * on while the end panel shows.
 */
#include "tutorials/killd_all_in_tutorial.h"

#include "engine/data/fields.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"
#include "progress/game_status.h"
#include "progress/menu_ui.h"
#include "units/health.h"

namespace game {

const engine::FieldTable<killdAllInTutorial> killdAllInTutorial::fields{
    engine::field("gas", &killdAllInTutorial::gas),
    engine::field("carrot1", &killdAllInTutorial::carrot1),
    engine::field("carrot2", &killdAllInTutorial::carrot2),
    engine::field("carrot3", &killdAllInTutorial::carrot3),
    engine::field("endTutorial2panel", &killdAllInTutorial::endTutorial2panel),
    engine::field("toKill", &killdAllInTutorial::toKill)};

void killdAllInTutorial::onStart() {
    gs = engine::refTo(engine::componentOf<GameStatus>(gas));
    // Only a target with a Health on it or below it reports a death, so toKill must equal the
    // number of such targets.
    for (engine::EntityRef target : {carrot1, carrot2, carrot3})
        if (Health* health = engine::componentOf<Health>(target, engine::Search::InChildren))
            health->OnDeath.subscribe(this, &killdAllInTutorial::onDeath);
}

void killdAllInTutorial::onDeath(engine::EntityRef /*go*/) { toKill -= 1; }

void killdAllInTutorial::onFrame() {
    // The count stays at 0 in later frames; without ended_ each of them would start another
    // returnHome.
    if (ended_ || toKill != 0) return;
    ended_ = true;
    if (GameStatus* status = gs.get()) status->tutorialPlayed = 1;
    else engine::logError("killdAllInTutorial on " + entity().name() + ": no game status on 'gas'");
    menu_ui::setShown(endTutorial2panel, true);
    startRoutine(returnHome(), "returnHome");
}

engine::Routine killdAllInTutorial::returnHome() {
    co_await engine::WaitSeconds{kReturnAfter};
    world().scenes().load("HomeMenu");
}

}  // namespace game
