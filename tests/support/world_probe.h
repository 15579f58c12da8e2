#pragma once
// Breaks a world's bookkeeping the way a fault in the engine would, so that
// the tests see World::validate find it. Each break has its mend, so that the
// world still ends cleanly.
#include <algorithm>
#include <typeindex>

#include "engine/core/entity.h"
#include "engine/core/world.h"

namespace engine {

class WorldProbe {
public:
    static void forgetChild(Entity& parent, const Entity& child) { std::erase(parent.children_, child.ref()); }
    static void listChild(Entity& parent, const Entity& child) { parent.children_.push_back(child.ref()); }

    template <typename T>
    static void dropFromTypeIndex(World& world, const Component& c) {
        std::erase_if(world.ofType_.at(std::type_index(typeid(T))).found,
                      [&](const auto& entry) { return entry.first == &c; });
    }

    static void queueStart(World& world, Component& c) { world.pendingStarts_.push_back(&c); }
    static void dropQueuedStart(World& world) { world.pendingStarts_.pop_back(); }

    static void moveSlotGeneration(World& world, const Entity& e, int by) {
        world.slots_[e.ref().index].generation += by;
    }
};

}  // namespace engine
