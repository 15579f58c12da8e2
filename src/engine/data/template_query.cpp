/*
 * Answers questions about a template's root from its parsed description alone. The component
 * queries share one search by type, and readRootComponent() goes on to build a detached component
 * and read the authored fields onto it.
 */
#include "engine/data/template_query.h"

#include "engine/core/component.h"
#include "engine/data/assets.h"
#include "engine/data/entity_spec.h"
#include "engine/data/registry.h"

namespace engine {
namespace {

const ComponentSpec* rootComponent(const EntityTemplate& templ, const std::type_info& type) {
    // With two components of the same type on the root, the first one is meant.
    for (const ComponentSpec& c : templ.root.components)
        if (c.type->type == type) return &c;
    return nullptr;
}

}  // namespace

const std::string& rootName(const EntityTemplate& templ) { return templ.root.name; }

const std::string& fileOf(const EntityTemplate& templ) { return templ.file; }

bool rootHasComponent(const EntityTemplate& templ, const std::type_info& type) {
    return rootComponent(templ, type) != nullptr;
}

std::unique_ptr<Component> readRootComponent(Assets& assets, const EntityTemplate& templ, const std::type_info& type) {
    const ComponentSpec* authored = rootComponent(templ, type);
    if (!authored) return nullptr;
    std::unique_ptr<Component> component = authored->type->createComponent();
    // The layers are read in order onto one object, so where two give the same field the later one
    // stands. Each has its own context, so that an error names the file and path of that layer.
    for (const ComponentLayer& layer : authored->layers) {
        LoadContext ctx(layer.file, assets, assets.registry());
        ctx.setPath(layer.path);
        authored->type->readFields(authored->type->componentObject(component.get()), layer.fields, ctx);
    }
    return component;
}

}  // namespace engine
