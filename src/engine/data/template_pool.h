#pragma once
// Shots and hit effects come and go many times a second; each made from its
// template cost some forty heap allocations (the entity, its components, the
// reading of their fields). A world keeps, per template without children,
// its destroyed entities (World::markPooled) and a prototype of each of its
// components with the fields the template gives them. The next instance
// takes a kept entity: the entity and its components are made over in
// their own storage, as new ones would be, and the prototypes' fields are
// copied onto them, so the instance is the one a fresh build would give.
// A template whose fields name an entity is never pooled: the copy would
// name the first instance's.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/fwd.h"

namespace engine {

struct EntitySpec;
struct EntityTemplate;

// The entity's own values as its template gives them (tag, layer, transform,
// kept on load): the same for a built entity and a reused one.
void applyEntitySpec(World& world, Entity& entity, const EntitySpec& node, const Entity* parent);

class TemplatePool {
public:
    // The template's entity made from a kept one, or null when there is
    // none to take (or the template is not pooled); hooks not yet run.
    Entity* reuse(World& world, const EntityTemplate& templ);
    // Takes note of a freshly built (and filled) instance of the template:
    // the first gives the prototypes; each is marked for keeping.
    void adopt(World& world, const EntityTemplate& templ, Entity& root);

private:
    struct Record {
        bool pooled = false;
        uint64_t forgets = 0;  // of the assets when the prototypes were taken
        std::vector<std::unique_ptr<Component>> prototypes;
    };
    // The template's record, if it is up to date with the assets.
    Record* current(World& world, const EntityTemplate& templ);
    // The kept entity fits the template: the same component types in order
    // (a template read again may sit where an older one was).
    static bool fits(const Entity& spare, const EntitySpec& root);

    std::unordered_map<const EntityTemplate*, Record> records_;
    std::vector<std::unique_ptr<Component>> renewing_;  // capacity kept across reuses
};

}  // namespace engine
