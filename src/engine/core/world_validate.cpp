// World::validate: the world's bookkeeping checked against itself, so that a
// whole-scene test finds a corruption in the frame that made it. It runs
// after every frame of the tests' battles, so each part is linear in the
// world's size.
#include <algorithm>
#include <fmt/format.h>
#include <unordered_map>
#include <typeinfo>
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

bool sameHandle(EntityRef a, EntityRef b) {
    return a.index == b.index && a.world == b.world && a.generation == b.generation;
}

}  // namespace

// Indices are only ever added, and their nodes never move: the memo holds
// while their number does.
struct World::ClassIndexes {
    struct Membership {
        size_t index;           // in `indices`
        std::ptrdiff_t offset;  // of the T* from the Component*
    };
    size_t indexCount = 0;
    std::vector<const OfType*> indices;
    std::unordered_map<const std::type_info*, std::vector<Membership>> ofClass;
};

std::string World::validate() const {
    // Slots: each entity where its handle says, of its slot's generation. The
    // entities by slot, for the look-ups below (a deque's are slow).
    if (slots_.empty() || slots_[0].entity) return "slot 0, which stands for none, holds an entity";
    std::vector<const Entity*> bySlot;
    bySlot.reserve(slots_.size());
    for (const Slot& slot : slots_) {
        const Entity* e = slot.entity.get();
        bySlot.push_back(e);
        if (!e) continue;
        EntityRef self = e->self_;
        if (self.index != bySlot.size() - 1 || self.world != id_ || self.generation != slot.generation)
            return fmt::format("{} has the handle (slot {}, world {}, generation {}), its slot the generation {}",
                               nameOf(*e), uint32_t{self.index}, uint32_t{self.world}, self.generation,
                               slot.generation);
        if (e->world_ != this) return nameOf(*e) + " names another world";
    }
    auto entityOf = [&](EntityRef ref) -> const Entity* {
        if (ref.world != id_ || ref.index >= bySlot.size()) return nullptr;
        const Entity* e = bySlot[ref.index];
        return e && e->self_.generation == ref.generation ? e : nullptr;
    };
    size_t live = slots_.size() - static_cast<size_t>(std::count(bySlot.begin(), bySlot.end(), nullptr));
    if (live != liveEntities_)
        return fmt::format("the world counts {} live entities and its slots hold {}", liveEntities_, live);
    std::vector<bool> isFree(slots_.size());
    for (uint32_t index : freeSlots_) {
        if (index == 0 || index >= slots_.size() || bySlot[index])
            return fmt::format("free slot {} is not an empty slot", index);
        if (isFree[index]) return fmt::format("slot {} is free twice", index);
        isFree[index] = true;
    }
    if (freeSlots_.size() + live + 1 != slots_.size())
        return fmt::format("{} slots, of which {} live and {} free: some are lost", slots_.size(), live,
                           freeSlots_.size());

    // Links: each child listed once, by the parent it names.
    std::vector<bool> listed(slots_.size());
    std::vector<const Entity*> roots;
    size_t withParent = 0, childLinks = 0, held = 0;
    for (const Entity* e : bySlot) {
        if (!e) continue;
        if (e->parent_.index == 0) roots.push_back(e);
        else if (!entityOf(e->parent_)) return nameOf(*e) + " has a parent that is gone";
        else ++withParent;
        for (EntityRef childRef : e->children_) {
            const Entity* child = entityOf(childRef);
            if (!child) return nameOf(*e) + " lists a child that is gone";
            if (!sameHandle(child->parent_, e->self_))
                return fmt::format("{} lists {} as a child, which names another parent", nameOf(*e), nameOf(*child));
            if (listed[childRef.index]) return fmt::format("{} lists {} twice", nameOf(*e), nameOf(*child));
            listed[childRef.index] = true;
            ++childLinks;
        }
        for (const auto& c : e->components_) {
            if (c->entity_ != e) return fmt::format("{} is listed by {}, which it does not name", nameOf(*c), nameOf(*e));
            if (c->destroyed_) return nameOf(*c) + " is destroyed but still on its entity";
            if (c->enableHooked_ && (!c->created_ || !c->enabled_))
                return nameOf(*c) + " had its enable hook run though it is not created and enabled";
        }
        held += e->components_.size();
    }
    if (childLinks != withParent)
        for (const Entity* e : bySlot)
            if (e && e->parent_.index != 0 && !listed[e->self_.index])
                return fmt::format("{} names {} as its parent, which does not list it", nameOf(*e),
                                   nameOf(*entityOf(e->parent_)));
    // With every link two-way, an entity out of reach of the roots is on a loop.
    size_t reached = 0;
    for (std::vector<const Entity*> todo = roots; !todo.empty();) {
        const Entity* e = todo.back();
        todo.pop_back();
        ++reached;
        for (EntityRef child : e->children_) todo.push_back(entityOf(child));
    }
    if (reached != live) return fmt::format("{} entities are their own ancestors", live - reached);

    // The components: those the entities hold, each once, in creation order
    // (serials only grow, so a strict order also rules out a repeat).
    if (components_.size() != held)
        return fmt::format("the world lists {} components and its entities hold {}", components_.size(), held);
    auto onItsEntity = [&](const Component* c) {
        const Entity* e = c->entity_;
        if (!e || entityOf(e->self_) != e) return false;
        return std::any_of(e->components_.begin(), e->components_.end(),
                           [c](const auto& own) { return own.get() == c; });
    };
    for (size_t i = 0; i < components_.size(); ++i) {
        if (!onItsEntity(components_[i])) return fmt::format("listed component {} is on no live entity", i);
        if (i > 0 && components_[i - 1]->serial_ >= components_[i]->serial_)
            return nameOf(*components_[i]) + " is listed out of creation order";
    }

    // By-type indices: exactly the components of the type, in the same order.
    // Whether a component is of a type, and where its T* lies, depend on its
    // class only: worked out once per class while the set of indices holds.
    if (!classIndexes_ || classIndexes_->indexCount != ofType_.size()) {
        classIndexes_ = std::make_shared<ClassIndexes>();
        classIndexes_->indexCount = ofType_.size();
        for (const auto& entry : ofType_) classIndexes_->indices.push_back(&entry.second);
    }
    ClassIndexes& memo = *classIndexes_;
    std::vector<size_t> next(memo.indices.size());
    for (Component* c : components_) {
        auto [at, fresh] = memo.ofClass.try_emplace(&typeid(*c));
        if (fresh)
            for (size_t j = 0; j < memo.indices.size(); ++j)
                if (void* t = memo.indices[j]->cast(c))
                    at->second.push_back({j, static_cast<char*>(t) - reinterpret_cast<char*>(c)});
        for (const ClassIndexes::Membership& m : at->second) {
            const auto& found = memo.indices[m.index]->found;
            size_t& k = next[m.index];
            if (k >= found.size() || found[k].first != c || found[k].second != reinterpret_cast<char*>(c) + m.offset)
                return fmt::format("a by-type index lacks or misplaces {}", nameOf(*c));
            ++k;
        }
    }
    for (size_t j = 0; j < memo.indices.size(); ++j)
        if (next[j] != memo.indices[j]->found.size())
            return fmt::format("a by-type index holds {} entries for {} components", memo.indices[j]->found.size(),
                               next[j]);

    // Pending starts: live components waiting for their start, each once.
    std::unordered_set<const Component*> pending;
    for (const Component* c : pendingStarts_) {
        if (!onItsEntity(c)) return "a pending start names a component that is gone";
        if (!pending.insert(c).second) return nameOf(*c) + " waits for its start twice";
        if (!c->startPending_ || c->started_) return nameOf(*c) + " is queued for a start it does not wait for";
    }
    for (const Component* c : components_)
        if (c->startPending_ && !pending.contains(c)) return nameOf(*c) + " waits for a start that is not pending";
    return {};
}

}  // namespace engine
