/*
 * Looks up the entities with a tag and picks one by random index; callers must handle the null
 * returned when there are none.
 */
#include "hazards/spawn_points.h"

#include <vector>

#include <fmt/format.h>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace game {

engine::Entity* pickSpawnPoint(const engine::Component& spawner, std::string_view tag) {
    std::vector<engine::Entity*> points = spawner.world().findAllWithTag(tag);
    if (points.empty()) {
        engine::logError(fmt::format("{} on '{}' finds no active entity tagged \"{}\"; nothing is spawned",
                                     spawner.typeName(), spawner.entity().name(), tag));
        return nullptr;
    }
    // The index needs a range without its upper bound: three points give 0, 1 or 2.
    return points[static_cast<size_t>(spawner.world().random().range(0, static_cast<int>(points.size())))];
}

}  // namespace game
