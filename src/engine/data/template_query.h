#pragma once
// What a template's root entity will hold once created, read without
// creating it: for code that chooses between templates by what they carry
// (a pool of units by hero id).
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/fwd.h"

namespace engine {

class Assets;
struct EntityTemplate;

// The root's name and the template's file, for messages.
const std::string& rootName(const EntityTemplate& templ);
const std::string& fileOf(const EntityTemplate& templ);

// Whether the root carries a component registered as exactly `type`.
bool rootHasComponent(const EntityTemplate& templ, const std::type_info& type);

// A new component of the root's component registered as exactly `type`, with
// every authored layer of its fields read onto it; no entity is made and no
// hook runs. Null when the root has none. A field that names an entity does
// not resolve here. Throws LoadError as the loader would.
std::unique_ptr<Component> readRootComponent(Assets& assets, const EntityTemplate& templ, const std::type_info& type);

template <typename T>
std::unique_ptr<T> readRootComponent(Assets& assets, const EntityTemplate& templ) {
    return std::unique_ptr<T>(static_cast<T*>(readRootComponent(assets, templ, typeid(T)).release()));
}

}  // namespace engine
