/*
 * Passes each call straight to the private World member of the same name, which it can reach
 * because World declares this class a friend; it keeps no state and adds no checks, so the World's
 * own preconditions apply unchanged.
 */
#include "engine/core/world_access.h"

#include "engine/core/world.h"

namespace engine {

void WorldAccess::setEntityActive(World& world, Entity& entity, bool active) { world.setEntityActive(entity, active); }

void WorldAccess::setComponentEnabled(World& world, Component& component, bool enabled) {
    world.setComponentEnabled(component, enabled);
}

void WorldAccess::notifyLayerChanged(World& world, Entity& entity) { world.notifyLayerChanged(entity); }

Component& WorldAccess::attach(World& world, Entity& entity, std::unique_ptr<Component> component, bool runHooks) {
    // Ownership moves on into the World, so the caller's pointer is spent and the returned
    // reference is its way to the component.
    return world.attach(entity, std::move(component), runHooks);
}

Entity& WorldAccess::buildEntity(World& world, std::string name, Entity* parent, bool active) {
    return world.buildEntity(std::move(name), parent, active);
}

// The World looks spares up by the key's address, so marking and taking must pass the same
// pointer; equal contents elsewhere don't match.
void WorldAccess::markPooled(World& world, Entity& root, const void* key) { world.markPooled(root, key); }
std::unique_ptr<Entity> WorldAccess::takeSpare(World& world, const void* key) { return world.takeSpare(key); }
Entity& WorldAccess::rebuildEntity(World& world, std::unique_ptr<Entity> spare, std::string name, Entity* parent,
                                   bool active, std::vector<std::unique_ptr<Component>>& components) {
    return world.rebuildEntity(std::move(spare), std::move(name), parent, active, components);
}
void WorldAccess::activateNew(World& world, Entity& root) { world.activateNew(root); }

void WorldAccess::notifySceneUnloaded(World& world) { world.notifySceneUnloaded(); }

}  // namespace engine
