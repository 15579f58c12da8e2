/*
 * Finds the hero data and the circle area first and writes the radius last, so a failed lookup
 * leaves it untouched.
 */
#include "combat/sensing_radius.h"

#include <fmt/format.h>

#include "foundation/hero_data_manage.h"
#include "engine/physics/collider.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"

namespace game {

void setSensingRadius(const engine::Component& scanner, float shrink) {
    const engine::Entity& self = scanner.entity();
    auto* heroData = self.getComponentInParent<HeroDataManage>();
    auto* area = self.getComponent<engine::CircleCollider2D>();
    if (!heroData || !heroData->GetData() || !area) {
        engine::logError(fmt::format("{} on '{}' needs hero data above it and a circle trigger area on it",
                                     scanner.typeName(), self.name()));
        return;
    }
    // With a range of 5, a shrink of 0.5 gives a radius of 4.5 and a shrink of 0 gives 5.
    area->setRadius(heroData->GetData()->getRange() - shrink);
}

}  // namespace game
