#pragma once
// Weak handles to entities. The zero value is none; a destroyed entity's slot
// moves to a new generation, so every old handle stops resolving and compares
// equal to none. A handle also names the world that made it and resolves
// there, whichever world is current, and in no other: a handle kept past its
// world (a static, a second world in a test) is none, never another world's
// entity, even once its world id has come round again (a later world of the
// same id starts its generations above every one the id handed out).
#include <cstdint>

#include "engine/core/self_check.h"

namespace engine {

class Entity;
class Component;

struct EntityRef {
    // Index and world share one word, so a handle stays as small as a pointer.
    static constexpr int kIndexBits = 20;
    static constexpr int kWorldBits = 32 - kIndexBits;
    static constexpr uint32_t kMaxIndex = (1u << kIndexBits) - 1;  // live entities of one world, at most
    static constexpr uint32_t kWorldIds = 1u << kWorldBits;         // world ids before they repeat

    uint32_t index : kIndexBits = 0;  // slot 0 is never used: the zero value is none
    uint32_t world : kWorldBits = 0;  // the id of the world that made it
    uint32_t generation = 0;

    Entity* get() const;
    Entity* operator->() const { return get(); }
    // Only for a handle known to be live: none here is a programmer's error.
    Entity& operator*() const {
        Entity* e = get();
        ST_ASSERT(e, "dereferenced an entity handle that names no live entity");
        return *e;
    }
    bool exists() const { return get() != nullptr; }
    explicit operator bool() const { return exists(); }
    // Equal when both name the same live entity, or both are none/destroyed.
    friend bool operator==(const EntityRef& a, const EntityRef& b) { return a.get() == b.get(); }
};
static_assert(sizeof(EntityRef) == 8);

// A weak handle to a component: its entity's handle plus the component's
// serial number, which its world never reuses.
template <typename T>
struct Ref {
    EntityRef entity;
    uint64_t serial = 0;

    T* get() const;
    T* operator->() const { return get(); }
    T& operator*() const {
        T* c = get();
        ST_ASSERT(c, "dereferenced a component handle that names no live component");
        return *c;
    }
    bool exists() const { return get() != nullptr; }
    explicit operator bool() const { return exists(); }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
};

}  // namespace engine
