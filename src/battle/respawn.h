#pragma once
// Brings dead units back: takes the unit off the field, waits, and returns it
// to one of its side's respawn points (or to a given place). The routines are
// started by the battle manager, as its own, so that they outlive the
// deactivation of the unit.
//
// Respawn points are the scene entities tagged "RespawnHeroes" (for units
// tagged "HeroUnit") and "RespawnEnemies" (all other units), found in the
// start hook. The state is shared by every Respawn of a world and lasts the
// world's whole run: the last indices carry over from one battle to the next,
// and a new world starts afresh.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace engine {
class World;
}

namespace game {

class Respawn : public engine::Component {
public:
    // What the design keeps static, one per world.
    struct Shared {
        std::vector<engine::EntityRef> respawnHeroesPrefabsArray;
        std::vector<engine::EntityRef> respawnEnemiesPrefabsArray;
        // The respawn points the last returning unit of each side used.
        int heroesLastPosIndex = 0;
        int enemiesLastPosIndex = 0;
        engine::Ref<Respawn> instance;  // registered by the creation hook
    };
    // The state of `world`'s Respawns, kept across its scene loads.
    static Shared& shared(engine::World& world);

    // The component of the battle scene, registered by its creation hook.
    static Respawn* Instance(engine::World& world);

    void onCreate() override;
    void onStart() override;

    // Parks and deactivates the unit at once, then after `respawnTime`
    // seconds of game time brings it back with its start steps run again and
    // full health, at a respawn point of its side that differs from the last
    // one when the side has two or more.
    static engine::Routine DieAndRespawn(engine::EntityRef unit, float respawnTime);
    // Deactivates the unit, then after `respawnTime` seconds of game time
    // activates it at `respawnPos`; no start steps, no health reset.
    static engine::Routine DieAndRespawnSpecialPosition(engine::EntityRef unit, engine::Vec2 respawnPos,
                                                         float respawnTime);

private:
    // Runs the unit's start steps again and fills its health.
    static void revive(engine::Entity& unit);
    // Moves the returning unit to a point of its side; `diedAt` when the side has none.
    static void placeAtRespawnPoint(engine::Entity& unit, engine::Vec3 diedAt);
};

}  // namespace game
