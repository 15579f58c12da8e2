/*
 * Keeps the registered types in registration order and looks them up by exact name with a linear
 * search. Fields reach an object through the reader its type was registered with, one JSON member
 * at a time.
 */
#include "engine/data/registry.h"

#include <cassert>
#include <nlohmann/json.hpp>

#include "engine/data/prefs_focus_saver.h"
#include "engine/data/scene_manager.h"
#include "engine/data/strings.h"

namespace engine {

const OpInfo* TypeInfo::findOperation(std::string_view opName) const {
    for (const OpInfo& op : operations)
        if (op.name == opName) return &op;
    return nullptr;
}

void TypeInfo::readFields(void* object, const Json& fields, LoadContext& ctx) const {
    if (!fields.is_object()) ctx.expected("an object of fields", fields);
    // A field is written as soon as it is read, so an error at a later key leaves the earlier ones
    // already set on the object.
    for (const auto& [key, value] : fields.items()) {
        LoadContext::Scope at(ctx, key);
        if (!readField(object, key, value, ctx)) ctx.fail("unknown field of " + name);
    }
}

Registry::Registry() {
    addSystems(SceneManager::install);
    addSystems(PrefsFocusSaver::install);
    addSystems(Strings::install);
}

TypeInfo& Registry::insert(std::unique_ptr<TypeInfo> info) {
    assert(!find(info->name) && "a type is registered once");
    // The vector holds pointers, so the returned reference stays valid when later registrations
    // make it grow.
    types_.push_back(std::move(info));
    return *types_.back();
}

const TypeInfo* Registry::find(std::string_view name) const {
    for (const auto& t : types_)
        if (t->name == name) return t.get();
    return nullptr;
}

std::vector<std::string> Registry::names() const {
    std::vector<std::string> all;
    for (const auto& t : types_) all.push_back(t->name);
    return all;
}

}  // namespace engine
