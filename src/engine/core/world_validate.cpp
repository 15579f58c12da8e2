// World::validate: the world's bookkeeping checked against itself, so that a
// whole-scene test finds a corruption in the frame that made it.
#include <algorithm>
#include <fmt/format.h>
#include <unordered_set>

#include "engine/core/world.h"

namespace engine {
namespace {

std::string nameOf(const Entity& e) {
    return fmt::format("entity '{}' (slot {})", e.name(), uint32_t{e.ref().index});
}

std::string nameOf(const Component& c) {
    return fmt::format("component {} #{} of '{}'", c.typeName(), c.serial(), c.entity().name());
}

}  // namespace

std::string World::validate() const {
    // Slots: each entity where its handle says, of its slot's generation.
    if (slots_.empty() || slots_[0].entity) return "slot 0, which stands for none, holds an entity";
    size_t live = 0;
    for (uint32_t i = 0; i < slots_.size(); ++i) {
        const Entity* e = slots_[i].entity.get();
        if (!e) continue;
        ++live;
        EntityRef self = e->self_;
        if (self.index != i || self.world != id_ || self.generation != slots_[i].generation)
            return fmt::format("{} has the handle (slot {}, world {}, generation {}), its slot the generation {}",
                               nameOf(*e), uint32_t{self.index}, uint32_t{self.world}, self.generation,
                               slots_[i].generation);
        if (e->world_ != this) return nameOf(*e) + " names another world";
    }
    if (live != liveEntities_)
        return fmt::format("the world counts {} live entities and its slots hold {}", liveEntities_, live);
    std::unordered_set<uint32_t> free;
    for (uint32_t index : freeSlots_) {
        if (index == 0 || index >= slots_.size() || slots_[index].entity)
            return fmt::format("free slot {} is not an empty slot", index);
        if (!free.insert(index).second) return fmt::format("slot {} is free twice", index);
    }
    if (free.size() + live + 1 != slots_.size())
        return fmt::format("{} slots, of which {} live and {} free: some are lost", slots_.size(), live, free.size());

    // Links: a parent lists each child once, each child names its parent.
    std::unordered_set<const Component*> owned;
    for (const Slot& slot : slots_) {
        const Entity* e = slot.entity.get();
        if (!e) continue;
        if (e->parent_.index != 0) {
            const Entity* parent = resolve(e->parent_);
            if (!parent) return nameOf(*e) + " has a parent that is gone";
            if (std::count(parent->children_.begin(), parent->children_.end(), e->self_) != 1)
                return fmt::format("{} names {} as its parent, which does not list it once", nameOf(*e),
                                   nameOf(*parent));
        }
        for (EntityRef childRef : e->children_) {
            const Entity* child = resolve(childRef);
            if (!child) return nameOf(*e) + " lists a child that is gone";
            if (child->parent_ != e->self_)
                return fmt::format("{} lists {} as a child, which names another parent", nameOf(*e), nameOf(*child));
        }
        size_t depth = 0;
        for (const Entity* up = e->parent(); up; up = up->parent())
            if (++depth > live) return nameOf(*e) + " is its own ancestor";
        for (const auto& c : e->components_) {
            if (c->entity_ != e) return fmt::format("{} is listed by {}, which it does not name", nameOf(*c), nameOf(*e));
            if (c->destroyed_) return nameOf(*c) + " is destroyed but still on its entity";
            if (c->enableHooked_ && (!c->created_ || !c->enabled_))
                return nameOf(*c) + " had its enable hook run though it is not created and enabled";
            owned.insert(c.get());
        }
    }

    // The components in creation order, each once, and nothing else.
    if (components_.size() != owned.size())
        return fmt::format("the world lists {} components and its entities hold {}", components_.size(), owned.size());
    for (size_t i = 0; i < components_.size(); ++i) {
        if (!owned.contains(components_[i])) return fmt::format("listed component {} is on no live entity", i);
        if (i > 0 && components_[i - 1]->serial_ >= components_[i]->serial_)
            return nameOf(*components_[i]) + " is listed out of creation order";
    }

    // By-type indices: exactly the components of the type, in the same order.
    for (const auto& [type, index] : ofType_) {
        size_t at = 0;
        for (const Component* c : components_) {
            void* object = index.cast(const_cast<Component*>(c));
            if (!object) continue;
            if (at >= index.found.size() || index.found[at].first != c || index.found[at].second != object)
                return fmt::format("the index of type {} lacks or misplaces {}", type.name(), nameOf(*c));
            ++at;
        }
        if (at != index.found.size())
            return fmt::format("the index of type {} holds {} entries for {} components", type.name(),
                               index.found.size(), at);
    }

    // Pending starts: live components waiting for their start, each once.
    std::unordered_set<const Component*> pending;
    for (const Component* c : pendingStarts_) {
        if (!owned.contains(c)) return "a pending start names a component that is gone";
        if (!pending.insert(c).second) return nameOf(*c) + " waits for its start twice";
        if (c->started_ && c->startPending_) return nameOf(*c) + " waits for a start it has had";
    }
    for (const Component* c : components_)
        if (c->startPending_ && !pending.contains(c)) return nameOf(*c) + " waits for a start that is not pending";
    return {};
}

}  // namespace engine
