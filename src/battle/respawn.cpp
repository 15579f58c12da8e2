/*
 * Takes dead units off the field and returns them after a wait. DieAndRespawn parks the unit, then
 * revives it and picks a respawn point; DieAndRespawnSpecialPosition only hides it and shows it at
 * a given place. The point lists and last indices live in the world's Shared state, which onStart
 * must have filled before a point can be found. Units are held as references across the wait and
 * looked up again after it.
 */
#include "battle/respawn.h"

#include <fmt/format.h>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/data/scene_manager.h"
#include "engine/core/world.h"
#include "units/health.h"
#include "units/hero_unit.h"

namespace game {

namespace {
// Off the field, out of every area, while the unit waits.
const engine::Vec3 kParkingPosition{0.5f, 4.5f, 0};
// Returning units stand this far from the point itself, in x and in y.
constexpr float kRespawnShift = -0.1f;

std::vector<engine::EntityRef> refsOf(const std::vector<engine::Entity*>& entities) {
    std::vector<engine::EntityRef> refs;
    for (engine::Entity* e : entities) refs.push_back(e->ref());
    return refs;
}
}  // namespace

Respawn::Shared& Respawn::shared(engine::World& world) { return world.instance<Shared>(); }

// Null when no Respawn has been created in this world or the last one is gone.
Respawn* Respawn::Instance(engine::World& world) { return shared(world).instance.get(); }

// The newest Respawn created replaces the one before it.
void Respawn::onCreate() { shared(world()).instance = engine::refTo(this); }

// Replaces both lists, so points of an earlier scene are dropped, while the last indices stay.
void Respawn::onStart() {
    Shared& state = shared(world());
    state.respawnHeroesPrefabsArray = refsOf(world().findAllWithTag("RespawnHeroes"));
    state.respawnEnemiesPrefabsArray = refsOf(world().findAllWithTag("RespawnEnemies"));
}

engine::Routine Respawn::DieAndRespawn(engine::EntityRef unit, float respawnTime) {
    engine::Entity* dead = unit.get();
    if (!dead) co_return;
    // Read before parking, since the parking position overwrites it and placeAtRespawnPoint may
    // need it.
    engine::Vec3 diedAt = dead->position();
    dead->setPosition(kParkingPosition);
    dead->setActive(false);
    co_await engine::WaitSeconds{respawnTime};
    // The pointer from before the wait may no longer be valid, so the reference is resolved again.
    engine::Entity* back = unit.get();
    if (!back) co_return;  // destroyed while it waited
    // The unit is active again before its start steps run, and is still at the parking position
    // until placeAtRespawnPoint moves it.
    back->setActive(true);
    revive(*back);
    placeAtRespawnPoint(*back, diedAt);
}

engine::Routine Respawn::DieAndRespawnSpecialPosition(engine::EntityRef unit, engine::Vec2 respawnPos,
                                                      float respawnTime) {
    if (engine::Entity* dead = unit.get()) dead->setActive(false);
    co_await engine::WaitSeconds{respawnTime};
    engine::Entity* back = unit.get();
    if (!back) co_return;
    // Moved while still inactive, so the unit does not appear at its old place first. Its z
    // becomes 0.
    back->setPosition({respawnPos.x + kRespawnShift, respawnPos.y + kRespawnShift, 0});
    back->setActive(true);
}

// The two parts are independent: a unit without a HeroUnit still has its health filled, and the
// other way round.
void Respawn::revive(engine::Entity& unit) {
    if (HeroUnit* controller = unit.getComponent<HeroUnit>())
        controller->Start();
    else
        engine::logError(fmt::format("Respawn: '{}' has no HeroUnit to start again", unit.name()));
    if (Health* health = unit.getComponentInChildren<Health>())
        health->ResetHealth();
    else
        engine::logError(fmt::format("Respawn: '{}' has no Health to fill again", unit.name()));
}

void Respawn::placeAtRespawnPoint(engine::Entity& unit, engine::Vec3 diedAt) {
    bool hero = unit.compareTag("HeroUnit");
    Shared& state = shared(unit.world());
    const std::vector<engine::EntityRef>& points =
        hero ? state.respawnHeroesPrefabsArray : state.respawnEnemiesPrefabsArray;
    // A reference, so the assignment at the end updates the shared index of the right side.
    int& lastIndex = hero ? state.heroesLastPosIndex : state.enemiesLastPosIndex;
    int count = static_cast<int>(points.size());
    int index = count > 0 ? unit.world().random().range(0, count) : 0;
    // Steps on to the next point when the last one is drawn again. With 3 points and last index 2,
    // drawing 2 gives (2 + 1) % 3 = 0; with a single point the result stays 0. As the indices
    // start at 0, a side's first return in a world does not use point 0 when it has several.
    if (count > 0 && index == lastIndex) index = (index + 1) % count;
    engine::Entity* point = count > 0 ? points[static_cast<size_t>(index)].get() : nullptr;
    // Covers both a side without points and a point entity that is gone. The last index is then
    // left as it was.
    if (!point) {
        engine::logError(fmt::format("Respawn: the scene '{}' has no \"{}\" point; '{}' returns where it died",
                                     unit.world().scenes().activeName(), hero ? "RespawnHeroes" : "RespawnEnemies",
                                     unit.name()));
        unit.setPosition(diedAt);
        return;
    }
    engine::Vec3 at = point->position();
    // A point at (2, 3, 0) puts the unit at (1.9, 2.9, 0); z is taken unchanged.
    unit.setPosition({at.x + kRespawnShift, at.y + kRespawnShift, at.z});
    lastIndex = index;
}

}  // namespace game
