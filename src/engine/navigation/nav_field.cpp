#include "engine/navigation/nav_field.h"

#include "engine/core/entity.h"
#include "engine/data/fields.h"
#include "engine/navigation/nav_system.h"
#include "engine/core/world.h"

namespace engine {

const FieldTable<NavField> NavField::fields{
    field("size", &NavField::size),
    field("offset", &NavField::offset),
    field("agentRadius", &NavField::agentRadius),
    field("cellSize", &NavField::cellSize)};

NavFieldShape NavField::shape() const {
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
