#pragma once
// Creates the player's heroes when a battle starts: the deck's three hero ids
// (from the scene's "GameStatus"), their templates from the hero pool, one
// hero at each start point tagged "StartPosHeroes", then hands them to the
// battle manager. Deck and start points are both rotated by a random offset,
// so the first hero, which the battle manager selects, is a random member
// of the deck. Enemy units are authored in the scene, not created here.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/data/field_values.h"

namespace engine {
class Entity;
}

namespace game {

class HeroesPool;

class UnitsInit : public engine::Component {
public:
    void onStart() override;

    // One entry per id, in order: the pool's template, or none.
    std::vector<engine::TemplateRef> getUnitsPrefs(const HeroesPool* unitsPrefsPool,
                                                   const std::vector<int>& unitsIds) const;

    static const engine::FieldTable<UnitsInit> fields;

private:
    // The created heroes, in creation order. `unitsIds` names the missing ones.
    std::vector<engine::EntityRef> initUnits(const std::vector<engine::TemplateRef>& unitsPrefs,
                                             const std::vector<engine::Entity*>& startPoses,
                                             const std::vector<int>& unitsIds);

    std::shared_ptr<HeroesPool> heroesData;
};

}  // namespace game
