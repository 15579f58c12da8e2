#pragma once
// A projectile that emits a series of projectiles over time, cycling through
// its templates, swing angles and directions, and then goes. Until it has
// finished it hits like a basic projectile (and a hit ends it).
#include <vector>

#include "combat/projectile.h"
#include "engine/core/routine.h"

namespace game {

class ProjectileMulti : public Projectile {
public:
    void onCreate() override;
    void onStart() override;

    std::vector<engine::TemplateRef> projToMult;  // used in turn
    // Projectiles spawned: the loop runs while its integer counter is below
    // this, so 2.5 spawns three.
    float amount = 0;
    std::vector<float> posOffsets;  // degrees, swing about the attacker, used in turn
    // Added to each spawned projectile's heading, used in turn.
    std::vector<engine::Vec3> relativeDirections;
    float delayBetweenProjSpawn = 0;  // seconds of game time after each spawn
    float _projSpeed = 0;
    // Spawned projectiles take this one's rotation after the swing.
    bool lockRotation = true;

    static const engine::FieldTable<ProjectileMulti> fields;

private:
    engine::Routine spawnAll();
    void spawn(int index);
};

}  // namespace game
