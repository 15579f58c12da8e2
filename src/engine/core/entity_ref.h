#pragma once
// Weak handles to entities. The zero value is none; a destroyed entity's slot
// moves to a new generation, so every old handle stops resolving and compares
// equal to none.
#include <cstdint>

namespace engine {

class Entity;
class Component;

struct EntityRef {
    uint32_t index = 0;  // slot 0 is never used: the zero value is none
    uint32_t generation = 0;

    Entity* get() const;
    Entity* operator->() const { return get(); }
    Entity& operator*() const { return *get(); }
    bool exists() const { return get() != nullptr; }
    explicit operator bool() const { return exists(); }
    // Equal when both name the same live entity, or both are none/destroyed.
    friend bool operator==(const EntityRef& a, const EntityRef& b) { return a.get() == b.get(); }
};

// A weak handle to a component: its entity's handle plus the component's
// serial number, which is never reused.
template <typename T>
struct Ref {
    EntityRef entity;
    uint64_t serial = 0;

    T* get() const;
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    bool exists() const { return get() != nullptr; }
    explicit operator bool() const { return exists(); }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
};

}  // namespace engine
