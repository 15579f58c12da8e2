/*
 * Walks the world's entities, turns each one that carries a HeroUnit into a JSON object, and
 * stores the array under "units", replacing an earlier value of that key.
 */
#include "units/hero_unit_report.h"

#include <nlohmann/json.hpp>

#include "foundation/team.h"
#include "engine/core/entity.h"
#include "engine/core/world.h"
#include "units/hero_unit.h"

namespace game {

void reportUnits(engine::World& world, nlohmann::json& report) {
    nlohmann::json units = nlohmann::json::array();
    // All entities, not only active ones: dead units are inactive.
    for (engine::Entity* entity : world.allEntities()) {
        HeroUnit* unit = entity->getComponent<HeroUnit>();
        if (!unit) continue;
        // A team without a name is written as an empty string, so the "team" key is present in
        // every entry.
        units.push_back({{"name", entity->name()},
                         {"id", unit->getId()},
                         {"team", teamName(unit->team()).value_or("")},
                         {"health", unit->currentHealth()},
                         {"deaths", unit->deaths()},
                         {"kills", unit->kills()},
                         {"active", entity->activeInHierarchy()}});
    }
    report["units"] = std::move(units);
}

}  // namespace game
