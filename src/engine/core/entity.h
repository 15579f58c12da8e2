#pragma once
// An object of a scene: name, tag, layer, active flag, transform and its
// components in authored order. Entities live in the World's stable storage
// and are reached across frames through EntityRef handles.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity_ref.h"
#include "engine/core/math.h"

namespace engine {

class World;

class Entity {
public:
    Entity(World& world, EntityRef self, std::string name);
    ~Entity();
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    World& world() const { return *world_; }
    EntityRef ref() const { return self_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    // Active only when it and every ancestor are.
    bool activeInHierarchy() const;
    void setActive(bool active);
    bool isDestroyPending() const { return destroyPending_; }

    // Transform. Rotation is about z in degrees; angle 0 faces +y.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    float localRotation() const { return localRotation_; }
    void setLocalRotation(float degrees);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);
    Vec3 position() const;
    void setPosition(Vec3 worldPosition);
    // World rotation about z, in [0, 360).
    float rotation() const;
    void setRotation(float worldDegrees);
    Quat rotationQuat() const { return Quat::fromZ(rotation()); }
    // Maps a point from this entity's local space to the world.
    Vec3 transformPoint(Vec3 local) const;
    // Counts moves of this transform, so the physics layer can tell which
    // bodies code has placed since the last step.
    uint64_t transformVersion() const { return transformVersion_; }

    Entity* parent() const { return parent_.get(); }
    // Keeps the world position unless `keepWorld` is false.
    void setParent(Entity* parent, bool keepWorld = true);
    const std::vector<EntityRef>& children() const { return children_; }
    // A direct child by name, or a path of names separated by '/'.
    Entity* childByName(std::string_view nameOrPath) const;
    bool isDescendantOf(const Entity& ancestor) const;

    // Components.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Counts additions and removals of its components, so that what is
    // worked out from them (the physics layer's listeners) is redone only
    // after a change.
    uint64_t componentsVersion() const { return componentsVersion_; }
    template <typename T>
    T* getComponent() const;
    // This entity first, then its children depth first.
    template <typename T>
    T* getComponentInChildren() const;
    template <typename T>
    std::vector<T*> getComponentsInChildren() const;
    // This entity first, then its ancestors.
    template <typename T>
    T* getComponentInParent() const;
    template <typename T>
    std::vector<T*> getComponents() const;
    // Calls f(T&) for each of them, without building a list; f must not add
    // or remove components of this entity.
    template <typename T, typename F>
    void forEachComponent(F&& f) const;
    // Adds a component at run time; its hooks run as for a placed one.
    template <typename T, typename... Args>
    T& addComponent(Args&&... args);
    Component& addComponent(std::unique_ptr<Component> component);

    bool keepOnLoad() const { return keepOnLoad_; }

    // Counts changes of the components of this entity and its descendants
    // (added, destroyed, an entity moved in or out), so that a component can
    // keep what it found by a search until the search could find otherwise.
    uint64_t treeVersion() const { return treeVersion_; }

private:
    friend class World;
    friend class WorldProbe;
    void markTransformChanged();
    void markTreeChanged();

    World* world_;
    EntityRef self_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    bool keepOnLoad_ = false;
    Vec3 localPosition_;
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    uint64_t transformVersion_ = 0;
    uint64_t treeVersion_ = 0;
    EntityRef parent_;
    std::vector<EntityRef> children_;
    std::vector<std::unique_ptr<Component>> components_;
    uint64_t componentsVersion_ = 0;
    // Made from a pooled template: its key, and its components' version
    // then (one added or destroyed since makes it unfit for reuse).
    const void* poolKey_ = nullptr;
    uint64_t pooledVersion_ = 0;
};

template <typename T>
T* Entity::getComponent() const {
    for (const auto& c : components_)
        if (!c->isDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> Entity::getComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_)
        if (!c->isDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    return found;
}

template <typename T, typename F>
void Entity::forEachComponent(F&& f) const {
    for (const auto& c : components_)
        if (!c->isDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) f(*t);
}

template <typename T>
T* Entity::getComponentInChildren() const {
    if (T* own = getComponent<T>()) return own;
    for (const EntityRef& child : children_)
        if (Entity* c = child.get())
            if (T* found = c->getComponentInChildren<T>()) return found;
    return nullptr;
}

template <typename T>
std::vector<T*> Entity::getComponentsInChildren() const {
    std::vector<T*> found = getComponents<T>();
    for (const EntityRef& child : children_)
        if (Entity* c = child.get()) {
            std::vector<T*> more = c->getComponentsInChildren<T>();
            found.insert(found.end(), more.begin(), more.end());
        }
    return found;
}

template <typename T>
T* Entity::getComponentInParent() const {
    for (const Entity* e = this; e; e = e->parent())
        if (T* found = e->getComponent<T>()) return found;
    return nullptr;
}

template <typename T, typename... Args>
T& Entity::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T&>(addComponent(std::make_unique<T>(std::forward<Args>(args)...)));
}

// Where componentOf looks: on the entity itself, or on it and then its
// children depth first (a unit's health sits on a child of the unit).
enum class Search { OnEntity, InChildren };

// The component of type T of the entity a handle names, or null when that
// entity is gone or has none: the look-up for handles held across frames.
template <typename T>
T* componentOf(EntityRef ref, Search search = Search::OnEntity) {
    Entity* e = ref.get();
    if (!e) return nullptr;
    return search == Search::InChildren ? e->getComponentInChildren<T>() : e->getComponent<T>();
}

template <typename T>
T* Ref<T>::get() const {
    Entity* e = entity.get();
    if (!e) return nullptr;
    for (const auto& c : e->components())
        if (c->serial() == serial && !c->isDestroyed()) return static_cast<T*>(c.get());
    return nullptr;
}

}  // namespace engine
