#pragma once
// Every component type and data asset type is registered once, by name, with
// its field table; the engine systems that every World gets are added here
// too (WorldParts). Each game subsystem registers its types in one function
// (registerUnitsComponents, registerCombatComponents...) called from
// game::registerAll; engine::registerEngineComponents registers the engine's.
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/world_parts.h"
#include "engine/data/data_asset.h"
#include "engine/data/fields.h"
#include "engine/data/report.h"

namespace engine {

struct OpInfo {
    std::string name;
    OpArgKind argKind = OpArgKind::None;
    std::function<void(void*, const OpArg&)> invoke;
};

// A field as the registry's dump lists it.
struct FieldInfo {
    std::string name;
    std::string (*typeName)() = nullptr;
};

struct TypeInfo : RegisteredType {
    std::function<std::unique_ptr<Component>()> createComponent;
    std::function<std::unique_ptr<DataAsset>()> createAsset;
    // A type that animation states name to mark themselves (a state
    // behaviour without code); neither a component nor a data asset.
    bool marksAnimationStates = false;
    // Reads one field by name; false when the type has no such field.
    std::function<bool(void* object, std::string_view field, const Json& value, LoadContext& ctx)> readField;
    std::vector<OpInfo> operations;
    std::vector<FieldInfo> fieldInfos;  // in the table's order
    // The most-derived object behind a base pointer, as readField and the
    // operations expect it (safe with several base classes).
    std::function<void*(Component*)> componentObject;
    // True for a component of this type or of a type derived from it.
    std::function<bool(const Component&)> isInstance;
    // Makes a component over again in its own storage, as createComponent
    // would: a pooled entity's component starts afresh without allocating.
    std::function<void(Component&)> renewComponent;
    // Copies every field of one object onto another of this type; false when
    // a field names an entity (see namesEntity in fields.h).
    std::function<bool(void* to, const void* from)> copyFields;
    std::function<void*(DataAsset*)> assetObject;

    const OpInfo* findOperation(std::string_view opName) const;
    // Reads a JSON object of fields onto `object`; unknown fields are errors.
    void readFields(void* object, const Json& fields, LoadContext& ctx) const;
    using RegisteredType::startOrder;
    TypeInfo& startOrder(int order) {
        startOrder_ = order;
        return *this;
    }
};

class Registry : public WorldParts {
public:
    // Every World gets the data module's systems: its scene manager and the
    // store's save on a focus loss.
    Registry();

    template <typename T>
    TypeInfo& component(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        TypeInfo& info = add<T>(std::move(name));
        info.createComponent = [] { return std::make_unique<T>(); };
        info.componentObject = [](Component* c) -> void* { return static_cast<T*>(c); };
        info.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        info.renewComponent = [](Component& c) {
            T* object = static_cast<T*>(&c);
            object->~T();
            new (object) T();
        };
        addComponentType(info);
        return info;
    }
    template <typename T>
    TypeInfo& dataAsset(std::string name) {
        static_assert(std::is_base_of_v<DataAsset, T>);
        TypeInfo& info = add<T>(std::move(name));
        info.createAsset = [] { return std::make_unique<T>(); };
        info.assetObject = [](DataAsset* a) -> void* { return static_cast<T*>(a); };
        return info;
    }
    template <typename T>
    TypeInfo& stateBehaviour(std::string name) {
        TypeInfo& info = add<T>(std::move(name));
        info.marksAnimationStates = true;
        return info;
    }
    const TypeInfo* find(std::string_view name) const;
    std::vector<std::string> names() const;

    // A subsystem's part of the run report; the parts are written in this order.
    void addReportContributor(ReportContributor contributor) { reportContributors_.push_back(std::move(contributor)); }
    const std::vector<ReportContributor>& reportContributors() const { return reportContributors_; }

private:
    template <typename T>
    TypeInfo& add(std::string name) {
        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(name);
        info->type = typeid(T);
        if constexpr (HasFieldTable<T>) {
            info->readField = [](void* object, std::string_view fieldName, const Json& value, LoadContext& ctx) {
                for (const auto& entry : T::fields.entries())
                    if (!entry.isOperation && entry.name == fieldName) {
                        entry.read(*static_cast<T*>(object), value, ctx);
                        return true;
                    }
                return false;
            };
            info->copyFields = [](void* to, const void* from) {
                bool own = true;
                for (const auto& entry : T::fields.entries())
                    if (!entry.isOperation)  // an entry made by hand may have no copy: not copied, not pooled
                        own = entry.copy && entry.copy(*static_cast<T*>(to), *static_cast<const T*>(from)) && own;
                return own;
            };
            for (const auto& entry : T::fields.entries())
                if (!entry.isOperation) info->fieldInfos.push_back({entry.name, entry.typeName});
            for (const auto& entry : T::fields.entries())
                if (entry.isOperation)
                    info->operations.push_back(
                        {entry.name, entry.argKind,
                         [fn = entry.invoke](void* object, const OpArg& arg) { fn(*static_cast<T*>(object), arg); }});
        } else {
            info->readField = [](void*, std::string_view, const Json&, LoadContext&) { return false; };
            info->copyFields = [](void*, const void*) { return true; };
        }
        return insert(std::move(info));
    }
    TypeInfo& insert(std::unique_ptr<TypeInfo> info);

    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::vector<ReportContributor> reportContributors_;
};

}  // namespace engine
