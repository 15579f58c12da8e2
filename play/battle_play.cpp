/*
 * Runs one battle on a world supplied by the caller: the constructor readies the world, playFrame
 * advances it, over says when to stop and result reads the measures. The world holds the battle's
 * state; this object keeps only the player, a reference to the end panel and the clock readings
 * from the load. Those readings are subtracted later, so one world can host several battles in
 * turn.
 */
#include "play/battle_play.h"

#include <utility>

#include "battle/battle_manager.h"
#include "engine/core/entity.h"
#include "engine/core/world.h"
#include "engine/data/load_context.h"
#include "engine/data/scene_manager.h"
#include "engine/input/input_script.h"
#include "engine/presentation/presentation.h"
#include "objectives/timer_countdown.h"
#include "units/hero_unit.h"

namespace play {

Battle::Battle(engine::World& world, BattleSetup setup)
    : world_(world), setup_(std::move(setup)), player_(setup_.player, setup_.pace, setup_.seed) {
    // Taps still due from the battle before must not land in this one.
    engine::Presentation::of(world_).playScript(engine::InputScript{});
    // Reseeding comes before the load so that random draws made while the scene loads also follow
    // the seed.
    world_.random().reseed(setup_.seed);
    world_.scenes().loadNow(setup_.scene);
    game::EndGame* end = game::EndGame::findIn(world_);
    if (!end) throw engine::LoadError("the scene '" + setup_.scene + "' has no end panel");
    end_ = engine::refTo(end);
    startReal_ = world_.clock().realTime();
    startGame_ = world_.clock().gameClock();
    startFrame_ = world_.clock().frameCount();
}

bool Battle::over() const {
    const game::EndGame* end = end_.get();
    // A vanished end panel also counts as over, so a caller's loop cannot spin on a scene that is
    // gone. With giveUpAfter at 600, a battle loaded at real time 40 is given up at 640.
    return !end || end->outcome() != game::MatchOutcome::None ||
           world_.clock().realTime() - startReal_ >= setup_.giveUpAfter;
}

void Battle::playFrame() {
    // The player goes first because its taps are scheduled for the frame about to run.
    player_.play(world_);
    world_.runFrame(kFrame);
}

// Can be read mid-battle; a battle given up undecided reports the outcome None.
BattleResult Battle::result() const {
    const game::EndGame* end = end_.get();
    const game::BattleManager* manager = game::BattleManager::Instance(world_);
    const game::TimerCountdown* timer = world_.findComponent<game::TimerCountdown>();
    BattleResult result{.outcome = end ? end->outcome() : game::MatchOutcome::None,
                        .stars = end ? end->stars() : 0,
                        .score = manager ? manager->currentGameScore() : 0,
                        .secondsLeft = timer ? timer->secondsLeft : 0,
                        .realSeconds = world_.clock().realTime() - startReal_,
                        .gameSeconds = world_.clock().gameClock() - startGame_,
                        .frames = world_.clock().frameCount() - startFrame_};
    // Dead units are inactive: every entity, not only the active ones.
    for (engine::Entity* entity : world_.allEntities())
        if (const game::HeroUnit* unit = entity->getComponent<game::HeroUnit>()) {
            // Sums each unit's own counter, so a hero that fell three times adds 3.
            if (unit->team() == game::Team::HeroUnit) result.heroDeaths += unit->deaths();
            if (unit->team() == game::Team::EnemyUnit) result.enemyDeaths += unit->deaths();
        }
    return result;
}

}  // namespace play
