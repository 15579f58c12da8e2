#pragma once
// The checked form of a scene or template file, as Assets parses it and
// instantiate() creates it: entities, their components, and each component's
// authored layers of fields, kept as JSON until the component is created.
// Holds JSON values, so it includes the JSON library: only loaders include it.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/data/load_context.h"

namespace engine {

struct TypeInfo;

// One authored layer of a component's fields (a template's, then a scene's override).
struct ComponentLayer {
    std::string file;
    std::vector<std::string> path;
    Json fields;
    // Entity paths in it resolve in the document that wrote it: 0 is the
    // innermost template root above it; each step up skips one template
    // instance (a scene's override of an instance resolves from the scene).
    int scopeUp = 0;
};

struct ComponentSpec {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<ComponentLayer> layers;
};

struct EntitySpec {
    std::string name = "Entity";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    bool keepOnLoad = false;
    Vec3 position;
    float rotation = 0;
    Vec3 scale{1, 1, 1};
    bool scopeRoot = false;  // a template's root: paths inside resolve from here
    std::vector<ComponentSpec> components;
    std::vector<EntitySpec> children;
};

struct EntityTemplate {
    std::string file;
    EntitySpec root;
};

struct SceneSpec {
    std::string file;
    std::vector<EntitySpec> roots;
};

}  // namespace engine
