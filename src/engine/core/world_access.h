#pragma once
// The World's lifecycle steps, for the engine's own code only: the entity,
// the component, the scene loader and the scene manager. They keep the hooks
// in their documented order; the game switches and builds through Entity,
// Component and the loader (instantiate), never through these.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/fwd.h"

namespace engine {

class WorldAccess {
public:
    WorldAccess() = delete;

    static void setEntityActive(World& world, Entity& entity, bool active);
    static void setComponentEnabled(World& world, Component& component, bool enabled);
    static void notifyLayerChanged(World& world, Entity& entity);
    // Without `runHooks` the loader attaches first and activates later.
    static Component& attach(World& world, Entity& entity, std::unique_ptr<Component> component,
                             bool runHooks = true);
    // Builds an entity without running any hook (the loader's first step).
    static Entity& buildEntity(World& world, std::string name, Entity* parent, bool active);
    // Pooling by template (World::markPooled, takeSpare, rebuildEntity).
    static void markPooled(World& world, Entity& root, const void* key);
    static std::unique_ptr<Entity> takeSpare(World& world, const void* key);
    static Entity& rebuildEntity(World& world, std::unique_ptr<Entity> spare, std::string name, Entity* parent,
                                 bool active, std::vector<std::unique_ptr<Component>>& components);
    // Runs the creation and enable hooks of a newly built, active subtree.
    static void activateNew(World& world, Entity& root);
    // Tells every engine system that the old scene's entities are gone.
    static void notifySceneUnloaded(World& world);
};

}  // namespace engine
