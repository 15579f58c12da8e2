/*
 * Acts as a one-shot launcher: onStart draws a candidate index, instantiates that template here,
 * sends it along this entity's up vector and passes on the attacker. The launcher then destroys
 * itself, whether or not anything was fired.
 */
#include "combat/projectile_pool.h"

#include <fmt/format.h>

#include "combat/projectile_spawning.h"
#include "engine/data/assets.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"

namespace game {

const engine::FieldTable<ProjectilePool> ProjectilePool::fields(
    Projectile::commonFields(), {
                            engine::field("_projPool", &ProjectilePool::_projPool),
                            engine::field("_priorityListOfProjectileType",
                                          &ProjectilePool::_priorityListOfProjectileType),
                            engine::field("_speeds", &ProjectilePool::_speeds),
                        });

void ProjectilePool::onCreate() {
    // Gives the remainder in onStart a divisor; at speed 0 the shot stands still.
    if (_speeds.empty()) _speeds.push_back(0);
}

void ProjectilePool::onStart() {
    int index = getProiIndexByPriority();
    // The sign is checked first because -1 must not index the pool. An empty template keeps its
    // weight, and drawing it fires nothing, with no second draw.
    if (index < 0 || !_projPool[index]) {
        engine::logError(fmt::format("ProjectilePool '{}' has no candidate to fire", entity().name()));
    } else {
        float rotation = entity().rotation();
        engine::Entity& shot = engine::instantiate(world(), *_projPool[index].ptr, entity().position(), rotation);
        setVelocity(shot, upOf(rotation).normalized() * _speeds[index % _speeds.size()]);
        if (auto* projectile = shot.getComponent<Projectile>()) projectile->attacker = attacker;
        engine::Vec3 at = shot.position();
        shot.setPosition({at.x, at.y, at.z - 2});
    }
    destroySelf();
}

// -1 when nothing can be drawn.
int ProjectilePool::getProiIndexByPriority() const {
    // Holds each index as often as its weight: three candidates with weights {3, 1} give {0, 0, 0,
    // 1, 2}, so chances of 3/5, 1/5 and 1/5.
    std::vector<int> tickets;
    for (int i = 0; i < static_cast<int>(_projPool.size()); ++i) {
        int weight = i < static_cast<int>(_priorityListOfProjectileType.size()) ? _priorityListOfProjectileType[i] : 1;
        // The count parameter is unsigned, so a negative weight would turn into a huge number
        // without the clamp.
        tickets.insert(tickets.end(), weight > 0 ? weight : 0, i);
    }
    if (tickets.empty()) return -1;
    return tickets[world().random().range(0, static_cast<int>(tickets.size()))];
}

}  // namespace game
