/*
 * Gives the rectangle and agent settings for the navigation mesh, and keeps the field attached to
 * the world's NavigationSystem while it is enabled.
 */
#include "platform/nav_field.h"

#include "platform/entity.h"
#include "platform/nav_system.h"
#include "platform/world.h"

namespace engine {

const FieldTable<NavField> NavField::fields{
    field("size", &NavField::size),
    field("offset", &NavField::offset),
    field("agentRadius", &NavField::agentRadius),
    field("cellSize", &NavField::cellSize)};

NavFieldShape NavField::shape() const {
    // The entity's position plus offset is the middle, not a corner: size (10, 6) around (0, 0)
    // spans (-5, -3) to (5, 3).
    Vec2 centre = entity().position().xy() + offset;
    Vec2 half = size * 0.5f;
    return {centre - half, centre + half, agentRadius, cellSize};
}

void NavField::onEnable() {
    if (auto* nav = world().system<NavigationSystem>()) nav->attach(*this);
}

void NavField::onDisable() {
    if (auto* nav = world().system<NavigationSystem>()) nav->detach(*this);
}

}  // namespace engine
