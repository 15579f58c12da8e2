#pragma once
// A projectile that, at its start, fires one candidate picked by weighted
// chance and then goes. The fired projectile keeps its own template's damage.
#include <vector>

#include "combat/projectile.h"

namespace game {

class ProjectilePool : public Projectile {
public:
    void onCreate() override;
    void onStart() override;

    // An index of `_projPool`, each drawn with the chance of its weight.
    int getProiIndexByPriority() const;

    std::vector<engine::TemplateRef> _projPool;
    // Weight of the candidate at the same index; candidates past its end
    // weigh 1, zero or negative weights are never drawn.
    std::vector<int> _priorityListOfProjectileType;
    std::vector<float> _speeds;  // by candidate index, modulo its length

    static const engine::FieldTable<ProjectilePool> fields;
};

}  // namespace game
