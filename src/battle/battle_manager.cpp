#include "battle/battle_manager.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "battle/control_points_manager.h"
#include "battle/interaction_manager.h"
#include "battle/mouse_input_manager.h"
#include "battle/respawn.h"
#include "battle/ui_manager.h"
#include "engine/data/fields.h"
#include "foundation/test.h"
#include "objectives/sugar_manager.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/data/scene_manager.h"
#include "engine/core/world.h"
#include "progress/game_status.h"
#include "progress/level_selection.h"
#include "sound/sound_manager.h"
#include "units/health.h"
#include "units/hero_unit.h"

namespace game {

using engine::componentOf;
using engine::Search;

namespace {
// The score ends the battle at either sign: at 100 or above and at -100 or below.
constexpr float kScoreEnd = 100;
constexpr double kReselectPoll = 0.1;  // seconds of game time between tries while every hero is down
// The cancel mark drawn round a hero whose orders a double tap dropped.
constexpr float kCancelMarkDuration = 0.3f;  // seconds
constexpr float kCancelMarkRadius = 0.4f;
constexpr float kCancelMarkLineWidth = 0.025f;
// Level n lies at build index n + 7; there are ten levels.
constexpr int kFirstLevelBuildIndex = 8;
constexpr int kLastLevel = 10;

// Gives an empty reference both when no entity has the name and when the entity lacks the
// component, so callers have one case to test.
template <typename T>
engine::Ref<T> componentOfEntityNamed(const engine::World& world, const char* name) {
    engine::Entity* e = world.findByName(name);
    return engine::refTo(e ? e->getComponent<T>() : nullptr);
}
}  // namespace

const engine::FieldTable<BattleManager> BattleManager::fields{
    engine::field("_ctrlPointsManager", &BattleManager::_ctrlPointsManager),
    engine::field("Heores", &BattleManager::Heores),
    engine::field("_inputManager", &BattleManager::_inputManager),
    engine::field("_interactionManager", &BattleManager::_interactionManager),
    engine::field("_uiManager", &BattleManager::_uiManager),
    engine::field("RespawnTime", &BattleManager::RespawnTime),
    engine::field("egp", &BattleManager::egp),
    engine::operation("goToMenu", &BattleManager::goToMenu),
    engine::operation("goToToturialMenu", &BattleManager::goToToturialMenu),
    engine::operation("goToNextLevel", &BattleManager::goToNextLevel),
    engine::operation("restartLevel", &BattleManager::restartLevel)};

// The slot belongs to the world, not to the process, and is filled in onCreate: call this only
// after that hook has run.
BattleManager* BattleManager::Instance(engine::World& world) {
    return world.instance<engine::Ref<BattleManager>>().get();
}

HeroUnit* BattleManager::currentUnit() const { return _currentUnit.get(); }

// ------------------------------------------------------------ hooks

void BattleManager::onCreate() {
    world().instance<engine::Ref<BattleManager>>() = engine::refTo(this);
    engine::Entity* status = world().findWithTag("GameStatus");
    gs = status ? status->ref() : engine::EntityRef{};
    // Set this early so that onStart has a previous hero to hand to selectANewHero. With an empty
    // list it stays unset until setHeroes.
    if (!Heores.empty()) _currentUnit = engine::refTo(componentOf<HeroUnit>(Heores.front()));
    // An authored reference wins; the search by name only fills a gap.
    if (!_uiManager) _uiManager = componentOfEntityNamed<UIManager>(world(), "UIManager");
}

// An authored hero list is selected before the markers are found, so its
// first selection shows no marker.
void BattleManager::onStart() {
    // Clicks and score are connected even when the hero list is still empty; selection and icons
    // then wait for setHeroes.
    initInputMouseManager();
    subscribeToScore();
    if (!Heores.empty()) selectANewHero(_currentUnit ? _currentUnit->entityRef() : Heores.front());
    findInteractionManager();
    if (!Heores.empty()) fillHeroIcons();
}

void BattleManager::findInteractionManager() {
    // Keeps a reference that was authored or that setHeroes has already found, and so also avoids
    // a needless error line.
    if (_interactionManager) return;
    _interactionManager = componentOfEntityNamed<InteractionManager>(world(), "InteractionManager");
    if (!_interactionManager)
        engine::logError(fmt::format("BattleManager: no InteractionManager in the scene '{}'; no order marker is shown",
                                     world().scenes().activeName()));
}

// The icons call OnHeroClicked when tapped, through the manager's handle:
// an icon may outlive the manager.
void BattleManager::fillHeroIcons() {
    UIManager* icons = _uiManager.get();
    if (!icons) {
        engine::logError(fmt::format("BattleManager: no UIManager in the scene '{}'; no hero icon is shown",
                                     world().scenes().activeName()));
        return;
    }
    HeroUnit* selected = _currentUnit.get();
    auto onIconClick = [self = engine::refTo(this)](engine::EntityRef hero) {
        if (BattleManager* manager = self.get()) manager->OnHeroClicked(hero);
    };
    icons->SetHeroesIcons(inFieldOrder(Heores), onIconClick, selected ? selected->entityRef() : engine::EntityRef{});
}

// The set-up turns the deck and the start points by random offsets, so the
// selection order is not the order on the field: the icons go left to right
// as the heroes stand, so that the left icon picks the left hero.
std::vector<engine::EntityRef> BattleManager::inFieldOrder(std::vector<engine::EntityRef> heroes) {
    auto x = [](engine::EntityRef hero) { return hero ? hero->position().x : 0.0f; };
    std::stable_sort(heroes.begin(), heroes.end(), [&](engine::EntityRef a, engine::EntityRef b) { return x(a) < x(b); });
    return heroes;
}

void BattleManager::initInputMouseManager() {
    // A missing pointer manager is logged and the battle goes on, but none of the three click
    // handlers is then connected.
    MouseInputManager* pointer = componentOf<MouseInputManager>(_inputManager);
    _MouseInputManager = engine::refTo(pointer);
    if (!pointer) {
        engine::logError(fmt::format("BattleManager: no MouseInputManager on '_inputManager' in the scene '{}'",
                                     world().scenes().activeName()));
        return;
    }
    pointer->OnUnitClick.subscribe(this, &BattleManager::OnHeroClicked);
    pointer->OnFieldClick.subscribe(this, &BattleManager::OnFieldClicked);
    pointer->OnUnitDoubleClick.subscribe(this, &BattleManager::OnHeroDoubleClick);
}

// A battle without pickups has no score and ends only by its countdown. A
// level may start with the score on one side: that is the score until the
// first pickup, and a countdown that ends before one decides by it.
void BattleManager::subscribeToScore() {
    if (SugarManager* sugar = SugarManager::inScene(world())) {
        gameScore = sugar->windMill;
        sugar->OnScoreChange.subscribe(this, &BattleManager::ScoreUpdate);
    }
}

void BattleManager::setHeroes(std::vector<engine::EntityRef> heroes) {
    // The new list replaces the old one whole. The empty case is tested on the member, since the
    // parameter has been moved from.
    Heores = std::move(heroes);
    if (Heores.empty()) {
        engine::logError(fmt::format("BattleManager: no hero was handed over in the scene '{}'; nothing is selected",
                                     world().scenes().activeName()));
        return;
    }
    _currentUnit = engine::refTo(componentOf<HeroUnit>(Heores.front()));
    // The heroes may come before this manager's start hook: the first selection shows its marker all the same.
    if (!_interactionManager)
        _interactionManager = componentOfEntityNamed<InteractionManager>(world(), "InteractionManager");
    // The first hero is passed as the previous one, not as the choice: getRandomHero still
    // decides, and may take a later hero when the first is down.
    selectANewHero(Heores.front());
    fillHeroIcons();
}

// ------------------------------------------------------------ selection

void BattleManager::selectANewHero(engine::EntityRef prevHero) {
    // The argument is the hero being left, which lets this method serve as the OnDeath handler as
    // well as make the first selection. Health is looked for in the children too, so it need not
    // sit on the hero's own entity.
    Health* previousHealth = componentOf<Health>(prevHero, Search::InChildren);
    engine::EntityRef newHero = getRandomHero();
    // With every hero down nothing is changed yet: the subscription stays, and the same prevHero
    // is tried again after the wait, so the later unsubscribe still finds the right Health.
    if (!newHero) {
        startRoutine(waitForNewHeroesRespawnToBeSelected(prevHero));
        return;
    }
    // Removing first keeps one subscription when the same hero is selected again.
    if (previousHealth)
        previousHealth->OnDeath.unsubscribe(this, &BattleManager::selectANewHero);
    else
        engine::logError("BattleManager: the previously selected hero has no Health to stop listening to");
    // Must come before markChange, which raises OnUnitSelect on _currentUnit.
    _currentUnit = engine::refTo(componentOf<HeroUnit>(newHero));
    if (Health* health = componentOf<Health>(newHero, Search::InChildren))
        health->OnDeath.subscribe(this, &BattleManager::selectANewHero);
    markChange(prevHero, newHero);
}

// Picks by list order, not by chance: with the first hero down and the second and third up, it
// returns the second. An empty reference means that none is available.
engine::EntityRef BattleManager::getRandomHero() const {
    // A hero that is not respawnable is still active while its death is
    // announced: its health tells that it is down.
    auto available = [](engine::EntityRef hero) {
        // A hero without a Health counts as alive, so only its active state and its HeroUnit
        // decide.
        const Health* health = componentOf<Health>(hero, Search::InChildren);
        return hero && hero->activeInHierarchy() && componentOf<HeroUnit>(hero) &&
               (!health || health->GetCurrentHealth() > 0);
    };
    auto found = std::find_if(Heores.begin(), Heores.end(), available);
    return found != Heores.end() ? *found : engine::EntityRef{};
}

// Waits once and calls selectANewHero, which starts another such routine if still no hero is up;
// together they poll until one returns. The reference is taken by value because the routine
// outlives its caller's frame.
engine::Routine BattleManager::waitForNewHeroesRespawnToBeSelected(engine::EntityRef prevHero) {
    co_await engine::WaitSeconds{kReselectPoll};
    selectANewHero(prevHero);
}

void BattleManager::markChange(engine::EntityRef /*prevHero*/, engine::EntityRef newHero) {
    // Markers are optional: without an InteractionManager the sound and the event still go out.
    if (InteractionManager* markers = _interactionManager.get()) markers->SelectUnitInteraction(newHero);
    SoundManager::PlaySoundOrLog(world(), Sound::SelectHero, "No sound was found");
    if (HeroUnit* selected = _currentUnit.get()) selected->OnUnitSelect.raise(selected->entityRef());
}

// ------------------------------------------------------------ clicks

void BattleManager::OnHeroClicked(engine::EntityRef clicked) {
    engine::Entity* unit = clicked.get();
    // The clicked entity may be gone by the time the event or an icon's tap arrives.
    if (!unit) return;
    if (unit->compareTag("HeroUnit")) {
        HeroUnit* previous = _currentUnit.get();
        // A second click on the selected hero stops here, so it repeats neither the sound nor the
        // selection event.
        if (previous && previous->entityRef() == clicked) return;
        HeroUnit* hero = componentOf<HeroUnit>(clicked);
        if (!hero) {
            engine::logError(fmt::format("BattleManager: the clicked hero '{}' has no HeroUnit", unit->name()));
            return;
        }
        _currentUnit = engine::refTo(hero);
        markChange(previous ? previous->entityRef() : engine::EntityRef{}, clicked);
    } else if (unit->compareTag("EnemyUnit")) {
        // A click on an enemy is an attack order for the selected hero and leaves the selection as
        // it is. The check must come first, since the next line dereferences both _currentUnit and
        // _ctrlPointsManager.
        if (!currentUnitCanTakeOrders()) return;
        if (_ctrlPointsManager->CommandSetTargetToAttack(*_currentUnit, clicked, false))
            if (InteractionManager* markers = _interactionManager.get()) markers->AttackUnitInteraction(clicked);
    }
}

void BattleManager::OnFieldClicked(engine::Vec3 targetPosition) {
    if (!currentUnitCanTakeOrders()) return;
    // Only x and y make up the order; the marker gets the full position, and only if the command
    // returns true.
    if (_ctrlPointsManager->CommandGoTo(*_currentUnit, {targetPosition.x, targetPosition.y}, false))
        if (InteractionManager* markers = _interactionManager.get()) markers->WalkInteraction(targetPosition);
}

void BattleManager::OnHeroDoubleClick(engine::EntityRef clicked) {
    HeroUnit* hero = componentOf<HeroUnit>(clicked);
    if (!hero || hero != _currentUnit.get()) {
        OnHeroClicked(clicked);
        return;
    }
    // The field lies in x and y: the mark goes round the hero where it stands.
    engine::Vec3 at = clicked->position();
    startRoutine(Test::MarkCircleAtPos(world(), at, kCancelMarkDuration, kCancelMarkRadius, kCancelMarkLineWidth,
                                       engine::Color{0, 1, 0, 1}));
    hero->CancelOrders();
}

// A dead selected hero takes no order and costs nothing.
bool BattleManager::currentUnitCanTakeOrders() const {
    HeroUnit* hero = _currentUnit.get();
    if (!hero) {
        engine::logError(fmt::format("BattleManager: no hero is selected in the scene '{}'; the order is dropped",
                                     world().scenes().activeName()));
        return false;
    }
    // No log line here, unlike the other two refusals: a hero that is down is normal play, while a
    // missing hero or manager is a fault in the scene.
    if (!hero->entity().activeInHierarchy()) return false;
    if (!_ctrlPointsManager) {
        engine::logError(fmt::format("BattleManager: no '_ctrlPointsManager' in the scene '{}'; the order is dropped",
                                     world().scenes().activeName()));
        return false;
    }
    return true;
}

// ------------------------------------------------------------ score and respawn

void BattleManager::ScoreUpdate(float newScore) {
    // Stored before the limit test, so gameScore follows every change and not just the last.
    gameScore = newScore;
    // 99.9 and -99.9 play on; exactly 100 or -100 ends the battle.
    if (newScore < kScoreEnd && newScore > -kScoreEnd) return;
    if (engine::Entity* panel = egp.get())
        panel->setActive(true);
    else
        engine::logError(
            fmt::format("BattleManager: no end panel 'egp' in the scene '{}'", world().scenes().activeName()));
    // Raised even when the panel is missing, so listeners still learn of the end. Truncation goes
    // toward zero: 100.7 is reported as 100 and -100.7 as -100, which keeps the sign that tells
    // the two ends apart.
    onGameScoreEnd.raise(static_cast<int>(std::trunc(gameScore)));
}

void BattleManager::DieAndRespawn(engine::EntityRef hero) { startRoutine(Respawn::DieAndRespawn(hero, RespawnTime)); }

// The wait comes from the caller, where DieAndRespawn uses the authored RespawnTime.
void BattleManager::DieAndRespawnSpecialPosition(engine::EntityRef hero, engine::Vec2 pos, float time) {
    startRoutine(Respawn::DieAndRespawnSpecialPosition(hero, pos, time));
}

// ------------------------------------------------------------ scene changes

void BattleManager::loadScene(const char* name) {
    // The countdown, the pause menu and the end panel leave the game stopped.
    world().clock().setTimeScale(1);
    world().scenes().load(name);
}

void BattleManager::goToMenu() { loadScene("HomeMenu"); }

void BattleManager::goToToturialMenu() { loadScene("TutorialHomeMenu"); }

void BattleManager::goToNextLevel() {
    // Build index 10 gives level 3, so next is 4.
    int level = world().scenes().activeBuildIndex() - kFirstLevelBuildIndex + 1;
    // On level 10 the clamp turns 11 back into 10, and next == level then marks the last level. A
    // scene numbered before the levels gives 1.
    int next = std::clamp(level + 1, 1, kLastLevel);
    auto* progress = componentOf<GameStatus>(gs);
    // Without a GameStatus the hero choice still opens, but the stored level stays what it was.
    if (!progress) {
        engine::logError(fmt::format("BattleManager: no GameStatus in the scene '{}'; the next level is not stored",
                                     world().scenes().activeName()));
    } else if (next == level || !LevelSelection::isUnlocked(*progress, next)) {
        // Never into a locked level (the end panel hides Next then): home instead.
        loadScene("HomeMenu");
        return;
    } else {
        // This stored number is what sets Next apart from restartLevel: both load the hero choice,
        // and restartLevel leaves the number unchanged.
        progress->lastLevelCosen = next;
    }
    loadScene("ChooseHeroes");
}

void BattleManager::restartLevel() { loadScene("ChooseHeroes"); }

}  // namespace game
