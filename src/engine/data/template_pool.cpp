/*
 * Makes instances of childless templates out of destroyed entities that the world has kept.
 * adopt() comes first: from a freshly built instance it fills the template's record with
 * prototypes and marks the entity for keeping. reuse() then takes a kept entity, renews it, copies
 * the prototypes' fields over and marks it again, so it can go round once more. Both go through
 * current(), which accepts a record only while the assets' forgets() count is the one it was made
 * under.
 */
#include "engine/data/template_pool.h"

#include <typeindex>

#include "engine/core/entity.h"
#include "engine/core/world.h"
#include "engine/core/world_access.h"
#include "engine/data/assets.h"
#include "engine/data/entity_spec.h"
#include "engine/data/registry.h"

namespace engine {

void applyEntitySpec(World& world, Entity& entity, const EntitySpec& node, const Entity* parent) {
    entity.setTag(node.tag);
    entity.setLayer(node.layer);
    entity.setLocalPosition(node.position);
    entity.setLocalRotation(node.rotation);
    entity.setLocalScale(node.scale);
    // Only a root is registered to survive a scene change; the flag on a child has no effect here.
    if (node.keepOnLoad && !parent) world.keepOnLoad(entity);
}

TemplatePool::Record* TemplatePool::current(World& world, const EntityTemplate& templ) {
    auto found = records_.find(&templ);
    // The address alone does not prove that this is the same template. An outdated record stays in
    // the map until adopt() refills it.
    if (found == records_.end() || found->second.forgets != world.assets().forgets()) return nullptr;
    return &found->second;
}

bool TemplatePool::fits(const Entity& spare, const EntitySpec& root) {
    const auto& components = spare.components();
    if (components.size() != root.components.size()) return false;
    // The order counts because reuse() pairs components, specs and prototypes by index.
    for (size_t i = 0; i < components.size(); ++i) {
        const Component& component = *components[i];
        if (std::type_index(typeid(component)) != root.components[i].type->type) return false;
    }
    return true;
}

Entity* TemplatePool::reuse(World& world, const EntityTemplate& templ) {
    Record* record = current(world, templ);
    if (!record || !record->pooled) return nullptr;
    std::unique_ptr<Entity> spare;
    // A spare that does not fit is destroyed when the next one replaces it; the search ends at a
    // fit or when none are left.
    do {
        spare = WorldAccess::takeSpare(world, &templ);
    } while (spare && !fits(*spare, templ.root));
    if (!spare) return nullptr;
    const EntitySpec& node = templ.root;
    // The spare's old components come back in renewing_, in the order fits() has checked.
    Entity& e = WorldAccess::rebuildEntity(world, std::move(spare), node.name, nullptr, node.active, renewing_);
    applyEntitySpec(world, e, node, nullptr);
    for (size_t i = 0; i < node.components.size(); ++i) {
        const TypeInfo& type = *node.components[i].type;
        type.renewComponent(*renewing_[i]);
        Component& c = WorldAccess::attach(world, e, std::move(renewing_[i]), false);
        // The result needs no check: adopt() leaves a record pooled only if this copy worked for
        // each component.
        type.copyFields(type.componentObject(&c), type.componentObject(record->prototypes[i].get()));
    }
    renewing_.clear();
    WorldAccess::markPooled(world, e, &templ);
    return &e;
}

void TemplatePool::adopt(World& world, const EntityTemplate& templ, Entity& root) {
    Record* record = current(world, templ);
    if (!record) {
        record = &records_[&templ];
        record->forgets = world.assets().forgets();
        record->prototypes.clear();
        record->pooled = templ.root.children.empty();
        for (size_t i = 0; i < templ.root.components.size() && record->pooled; ++i) {
            const TypeInfo& type = *templ.root.components[i].type;
            std::unique_ptr<Component> prototype = type.createComponent();
            // The first component whose fields cannot be copied ends the loop and leaves the
            // record unpooled. The refusal is remembered, so later instances do not repeat the
            // attempt, and reuse() never reaches the incomplete prototypes.
            record->pooled = type.copyFields(type.componentObject(prototype.get()),
                                             type.componentObject(root.components()[i].get()));
            record->prototypes.push_back(std::move(prototype));
        }
    }
    if (record->pooled) WorldAccess::markPooled(world, root, &templ);
}

}  // namespace engine
