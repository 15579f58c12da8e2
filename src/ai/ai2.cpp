#include "ai/ai2.h"

#include <fmt/format.h>

#include "ai/ai_orders.h"
#include "battle/control_points_manager.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "units/hero_unit.h"

namespace game {

namespace {
constexpr double kStep = 0.5;  // seconds of game time
constexpr const char* kRoutine = "hillsConquerManager";
}  // namespace

// Without a unit to order (a scene's typo) the behaviour says so and stays out of play.
void AI2::onCreate() {
    _hero = entity().getComponent<HeroUnit>();
    if (!_hero) engine::logError(fmt::format("AI2 on '{}' has no HeroUnit; it walks nowhere", entity().name()));
}

void AI2::onStart() {
    if (!_hero) return;
    _controlPointsManager = findControlPointsManager(world(), "AI2 on " + entity().name());
    startRoutine(hillsConquerManager(), kRoutine);
    _firstSpawn = false;
}

// A respawned unit stands where it came back, so the pickup it aimed at
// before its death has to be ordered again; a kept aim would leave it idle
// until that pickup is gone.
void AI2::onEnable() {
    targetHill = {};
    if (!_firstSpawn) startRoutine(hillsConquerManager(), kRoutine);
}

// By squared distance in the plane; among equals the first found wins.
engine::EntityRef AI2::getClosestHill() const {
    engine::Vec2 from = entity().position().xy();
    engine::EntityRef closest;
    float nearest = 0;
    for (engine::Entity* hill : world().findAllWithTag("Hill")) {
        engine::Vec2 offset = hill->position().xy() - from;
        float distance = offset.x * offset.x + offset.y * offset.y;
        if (!closest || distance < nearest) {
            closest = hill->ref();
            nearest = distance;
        }
    }
    return closest;
}

engine::Routine AI2::hillsConquerManager() {
    for (;;) {
        if (!targetHill || !targetHill->activeInHierarchy()) {
            targetHill = getClosestHill();
            if (targetHill) {
                ControlPointsManager* pool = _controlPointsManager.get();
                if (pool && !pool->CommandGoTo(*_hero, targetHill->position().xy(), true))
                    co_await engine::WaitSeconds{secondsUntilPaid(*_hero, *pool)};
            } else {
                OnNoHill.raise();
            }
        }
        co_await engine::WaitSeconds{kStep};
    }
}

}  // namespace game
