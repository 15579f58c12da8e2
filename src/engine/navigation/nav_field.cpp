/*
 * Describes a walkable rectangle to the NavigationSystem, which it joins when enabled and leaves
 * when disabled.
 */
#include "engine/navigation/nav_field.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/data/fields.h"
#include "engine/data/layers.h"
#include "engine/navigation/nav_system.h"

namespace engine {

const FieldTable<NavField> NavField::fields{
    field("size", &NavField::size),
    field("offset", &NavField::offset),
    field("agentRadius", &NavField::agentRadius),
    field("cellSize", &NavField::cellSize),
    field("obstacleLayer", &NavField::obstacleLayer)};

NavFieldShape NavField::shape() const {
    // Worked out anew on each call, so it follows the entity. At (1, 2) with no offset, a size of
    // 4 by 7 spans (-1, -1.5) to (3, 5.5).
    Vec2 centre = entity().position().xy() + offset;
    Vec2 half = size * 0.5f;
    return {centre - half, centre + half, agentRadius, cellSize};
}

int NavField::obstacleLayerIndex() const {
    return obstacleLayer.empty() ? -1 : world().assets().layers().index(obstacleLayer);
}

void NavField::onEnable() {
    // An unknown layer is only logged: the field still attaches. An empty name also gives -1 but
    // is a valid choice, so it is ruled out first.
    if (!obstacleLayer.empty() && obstacleLayerIndex() < 0)
        logError("NavField on " + entity().name() + ": no layer named '" + obstacleLayer +
                 "'; nothing blocks its path agents");
    if (auto* nav = world().system<NavigationSystem>()) nav->attach(*this);
}

void NavField::onDisable() {
    if (auto* nav = world().system<NavigationSystem>()) nav->detach(*this);
}

}  // namespace engine
