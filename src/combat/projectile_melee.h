#pragma once
// A melee hit: damages the enemy hit area it touches and places the hit
// effect where the blow lands; it applies no debuffs and ends only by its
// life time.
#include "combat/projectile.h"

namespace game {

class ProjectileMelee : public Projectile {
public:
    // Replaces the basic hit entirely.
    void onTriggerEnter(engine::Collider& other) override;

private:
    // Where the blow lands on `area`, in the field plane (z = 0).
    engine::Vec3 hitLocation(const engine::Collider& area) const;
};

}  // namespace game
