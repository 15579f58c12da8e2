/*
 * Runs the battle's parts by switching entities on and off and by setting the clock's time scale.
 * The start hook subscribes to the hero icon and starts a short timer that freezes the game; the
 * icon's callback ends the freeze and opens part 2. Part 3 opens from this entity's own trigger or
 * from an activator calling loadPart3 directly.
 */
#include "tutorials/tutorial3.h"

#include "engine/data/fields.h"
#include "battle/hero_icon.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/prefs_store.h"
#include "engine/data/scene_manager.h"
#include "engine/physics/collider.h"
#include "progress/menu_ui.h"

namespace game {

const engine::FieldTable<Tutorial3> Tutorial3::fields{
    engine::field("_Part1", &Tutorial3::_Part1),
    engine::field("_Part2", &Tutorial3::_Part2),
    engine::field("_Part3", &Tutorial3::_Part3),
    engine::field("_UIPart1", &Tutorial3::_UIPart1),
    engine::field("_UIPart2", &Tutorial3::_UIPart2),
    engine::field("_UIPart3", &Tutorial3::_UIPart3),
    engine::field("_Blocker", &Tutorial3::_Blocker),
    engine::field("isFirstTimeLoatPart3", &Tutorial3::isFirstTimeLoatPart3)};

// The rest of the start runs in any case: the scene change waits for the end of the frame.
void Tutorial3::onStart() {
    sendOnIfFinished();
    engine::Entity* holder = world().findByName("HeroIcon 2");
    icon_ = engine::refTo(holder ? holder->getComponent<HeroIcon>() : nullptr);
    if (HeroIcon* icon = icon_.get()) icon->ActiveOnClick.subscribe(this, &Tutorial3::loadPart2);
    else engine::logError("Tutorial3: no HeroIcon on an entity named \"HeroIcon 2\"; the battle cannot go on");
    startRoutine(stopTheBattle(), "stopTheBattle");
}

void Tutorial3::forgetTheIcon() {
    // Makes the tap count once. When called from loadPart2 this unsubscribes while the icon's
    // event is still calling this listener.
    if (HeroIcon* icon = icon_.get()) icon->ActiveOnClick.unsubscribe(this, &Tutorial3::loadPart2);
    icon_ = {};
}

void Tutorial3::sendOnIfFinished() {
    const engine::PrefsStore* store = world().prefs();
    if (!store || store->getInt("FinishedTutorial", 0) != 1) return;
    // LevelFinisher writes the first flag and Tutorial_MainMenu the second; a missing flag reads
    // as 0. With 1 and no second entry, the player goes to "TutorialHomeMenu".
    world().scenes().load(store->getInt("FinishedMenuTutorial", 0) == 1 ? "HomeMenu" : "TutorialHomeMenu");
}

engine::Routine Tutorial3::stopTheBattle() {
    // The wait has to come before the stop, as it counts game time, which stands still at scale 0.
    co_await engine::WaitSeconds{kPauseAfter};
    world().clock().setTimeScale(0);
}

void Tutorial3::loadPart2(engine::EntityRef /*unit*/) {
    forgetTheIcon();
    // A tap within the first moments must not be followed by the stop.
    stopRoutines("stopTheBattle");
    menu_ui::setShown(_Part1, false);
    menu_ui::setShown(_UIPart1, false);
    menu_ui::setShown(_Part2, true);
    menu_ui::setShown(_UIPart2, true);
    world().clock().setTimeScale(1);
}

void Tutorial3::onTriggerEnter(engine::Collider& other) {
    // The flag guards this path only; activators do not consult it. It is also an authored field,
    // so a scene can set it false to leave part 3 to them.
    if (!other.entity().compareTag("HeroUnit") || !isFirstTimeLoatPart3) return;
    isFirstTimeLoatPart3 = false;
    loadPart3();
}

// Sets fixed states only, so repeated calls end the same. Part 1 is not touched here: loadPart2
// has to have hidden it.
void Tutorial3::loadPart3() {
    menu_ui::setShown(_Part2, false);
    menu_ui::setShown(_UIPart2, false);
    menu_ui::setShown(_Blocker, false);
    menu_ui::setShown(_Part3, true);
    menu_ui::setShown(_UIPart3, true);
}

}  // namespace game
