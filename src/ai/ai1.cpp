#include "ai/ai1.h"

#include <fmt/format.h>

#include "ai/ai_orders.h"
#include "battle/control_points_manager.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "units/health.h"
#include "units/hero_unit.h"

namespace game {

namespace {
constexpr double kFirstWait = 0.3;       // seconds of game time
constexpr double kWatchPeriod = 0.5;     // how often the chosen hero is checked for death
constexpr double kNoTargetWait = 5;      // before OnNoTarget is raised
constexpr double kBetweenChoices = 1;
constexpr const char* kRoutine = "attackTargets";
}  // namespace

// Without a unit to order (a scene's typo) the behaviour says so and stays out of play.
void AI1::onCreate() {
    _hero = entity().getComponent<HeroUnit>();
    if (!_hero) engine::logError(fmt::format("AI1 on '{}' has no HeroUnit; it attacks nobody", entity().name()));
}

void AI1::onStart() {
    if (!_hero) return;
    _controlPointsManager = findControlPointsManager(world(), "AI1 on " + entity().name());
    getTargets();
    startRoutine(attackTargets(), kRoutine);
}

void AI1::onEnable() {
    if (_hero && !isRunning) startRoutine(attackTargets(), kRoutine);
}

void AI1::onDisable() { isRunning = false; }

void AI1::addTraget(engine::EntityRef target) {
    engine::Entity* added = target.get();
    engine::logMessage(fmt::format("Added target: {} num of targets: {}", added ? added->name() : "none",
                                   targetsList.size()));
    targetsList.push_back(target);
}

void AI1::getTargets() {
    targetsList.clear();
    for (engine::Entity* hero : world().findAllWithTag("HeroUnit")) targetsList.push_back(hero->ref());
}

// Health alone decides; among equals the earliest entry wins.
engine::EntityRef AI1::getWeakest() const {
    engine::EntityRef weakest;
    float lowest = 0;
    for (engine::EntityRef entry : targetsList) {
        engine::Entity* candidate = entry.get();
        if (!candidate || !candidate->activeInHierarchy() || !candidate->getComponent<HeroUnit>()) continue;
        const Health* health = candidate->getComponentInChildren<Health>();
        if (!health) break;
        if (!weakest || health->GetCurrentHealth() < lowest) {
            weakest = entry;
            lowest = health->GetCurrentHealth();
        }
    }
    return weakest;
}

engine::Routine AI1::attackTargets() {
    co_await engine::WaitSeconds{kFirstWait};
    isRunning = true;
    for (;;) {
        engine::EntityRef target = getWeakest();
        if (target && target->getComponent<HeroUnit>()) {
            ControlPointsManager* pool = _controlPointsManager.get();
            if (pool && !pool->CommandSetTargetToAttack(*_hero, target, true))
                co_await engine::WaitSeconds{secondsUntilPaid(*_hero, *pool)};
            // The chosen hero stays the target until it dies, whoever gets weaker meanwhile.
            while (target && target->activeInHierarchy()) co_await engine::WaitSeconds{kWatchPeriod};
        } else if (targetsList.empty()) {
            getTargets();
        } else {
            co_await engine::WaitSeconds{kNoTargetWait};
            OnNoTarget.raise();
        }
        co_await engine::WaitSeconds{kBetweenChoices};
    }
}

}  // namespace game
