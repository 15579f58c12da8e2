#pragma once
// Declaring authored fields once. A component lists its fields (and the
// operations that controls and animation events may call) in one table:
//
//   const FieldTable<SugarManager> SugarManager::fields{
//       field("minSugars", &SugarManager::minSugars),
//       operation("ScoreUpdate", &SugarManager::ScoreUpdate)};
//
// Defaults are the class's own member initialisers: the loader starts from a
// default-constructed object and overwrites only the fields a file names.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/core/entity_ref.h"
#include "engine/data/load_context.h"
#include "engine/core/math.h"

namespace engine {

class DataAsset;
struct EntityTemplate;
struct TypeInfo;

// ------------------------------------------------------------ value types

// A stored entity to create at run time.
struct TemplateRef {
    std::shared_ptr<const EntityTemplate> ptr;
    explicit operator bool() const { return ptr != nullptr; }
    friend bool operator==(const TemplateRef&, const TemplateRef&) = default;
};

// A shared data asset of type T.
template <typename T>
using AssetRef = std::shared_ptr<T>;

// Files of the assets folder: pictures (PNG), audio clips (WAV/OGG), fonts (TTF).
struct FileRef {
    std::string path;  // relative to the assets folder; empty for none
    explicit operator bool() const { return !path.empty(); }
    friend bool operator==(const FileRef&, const FileRef&) = default;
};
struct PictureRef : FileRef {};
struct AudioClipRef : FileRef {};
struct FontRef : FileRef {};

// The authored argument of a bound operation.
using OpArg = std::variant<std::monostate, int, float, bool, std::string>;
enum class OpArgKind { None, Int, Float, Bool, String };
std::string_view opArgKindName(OpArgKind kind);

// A control or an animation event calling an operation of a component:
//   {"entity": "EndPanel", "component": "EndGame", "operation": "FinishedStars", "arg": 2}
// "entity" defaults to the entity that holds the field. The call goes to the
// entity's component of that type, or, if it has none, to one of a type
// derived from it.
struct BoundCall {
    EntityRef entity;
    const TypeInfo* type = nullptr;
    std::string operation;
    OpArg arg;
    explicit operator bool() const { return type != nullptr; }
    // Calls the operation; false (with an error line) when its target is gone.
    bool invoke() const;
};

// Names for an enumeration: specialise with a `values` array of {value, name}.
template <typename E>
struct EnumNames;

// ------------------------------------------------------------ codecs

template <typename V, typename = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static void read(bool& out, const Json& j, LoadContext& ctx);
};
template <>
struct FieldCodec<int> {
    static void read(int& out, const Json& j, LoadContext& ctx);
};
template <>
struct FieldCodec<float> {
    static void read(float& out, const Json& j, LoadContext& ctx);
};
template <>
struct FieldCodec<double> {
    static void read(double& out, const Json& j, LoadContext& ctx);
};
template <>
struct FieldCodec<std::string> {
    static void read(std::string& out, const Json& j, LoadContext& ctx);
};
template <>
struct FieldCodec<Vec2> {
    static void read(Vec2& out, const Json& j, LoadContext& ctx);
};
template <>
struct FieldCodec<Vec3> {
    static void read(Vec3& out, const Json& j, LoadContext& ctx);
};
template <>
struct FieldCodec<Color> {
    static void read(Color& out, const Json& j, LoadContext& ctx);
};
template <>
struct FieldCodec<EntityRef> {
    static void read(EntityRef& out, const Json& j, LoadContext& ctx);
};
template <>
struct FieldCodec<TemplateRef> {
    static void read(TemplateRef& out, const Json& j, LoadContext& ctx);
};
template <>
struct FieldCodec<BoundCall> {
    static void read(BoundCall& out, const Json& j, LoadContext& ctx);
};

void readFileRef(FileRef& out, const Json& j, LoadContext& ctx, std::string_view kind);
template <typename V>
struct FieldCodec<V, std::enable_if_t<std::is_base_of_v<FileRef, V>>> {
    static void read(V& out, const Json& j, LoadContext& ctx) {
        std::string_view kind = std::is_same_v<V, PictureRef> ? "picture" : std::is_same_v<V, FontRef> ? "font" : "audio clip";
        readFileRef(out, j, ctx, kind);
    }
};

template <typename E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void read(E& out, const Json& j, LoadContext& ctx) {
        if (j.is_string()) {
            for (const auto& [value, name] : EnumNames<E>::values)
                if (j.get_ref<const std::string&>() == name) {
                    out = value;
                    return;
                }
        }
        std::string names;
        for (const auto& [value, name] : EnumNames<E>::values) names += (names.empty() ? "" : ", ") + std::string(name);
        ctx.expected("one of " + names, j);
    }
};

template <typename V>
struct FieldCodec<std::vector<V>> {
    static void read(std::vector<V>& out, const Json& j, LoadContext& ctx) {
        if (!j.is_array()) ctx.expected("an array", j);
        std::vector<V> values(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            LoadContext::Scope at(ctx, i);
            FieldCodec<V>::read(values[i], j[i], ctx);
        }
        out = std::move(values);
    }
};

// Entity paths within the scene or template being loaded.
class EntityResolver {
public:
    virtual ~EntityResolver() = default;
    virtual EntityRef entity(std::string_view path, LoadContext& ctx) = 0;
    // Finds the first component on the entity at `path` that `matches`.
    virtual Component* component(std::string_view path, const std::function<bool(const Component&)>& matches,
                                 std::type_index type, LoadContext& ctx) = 0;
};
EntityRef readEntityPath(const Json& j, LoadContext& ctx);

template <typename T>
struct FieldCodec<Ref<T>> {
    static void read(Ref<T>& out, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            out = {};
            return;
        }
        if (!j.is_string()) ctx.expected("an entity path", j);
        if (!ctx.resolver()) ctx.fail("entity references are not allowed here");
        Component* c = ctx.resolver()->component(
            j.get_ref<const std::string&>(), [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
            typeid(T), ctx);
        out = c ? refTo(static_cast<T*>(c)) : Ref<T>{};
    }
};

std::shared_ptr<DataAsset> loadDataAssetFor(const Json& j, LoadContext& ctx,
                                            const std::function<bool(const DataAsset&)>& matches);
template <typename T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<DataAsset, T>>> {
    static void read(std::shared_ptr<T>& out, const Json& j, LoadContext& ctx) {
        out = std::static_pointer_cast<T>(
            loadDataAssetFor(j, ctx, [](const DataAsset& a) { return dynamic_cast<const T*>(&a) != nullptr; }));
    }
};

// ------------------------------------------------------------ tables

template <typename C, typename V>
struct FieldSpec {
    std::string name;
    V C::*member;
};

template <typename C, typename R, typename... A>
struct OpSpec {
    std::string name;
    R (C::*fn)(A...);
};

template <typename C, typename V>
FieldSpec<C, V> field(std::string name, V C::*member) {
    return {std::move(name), member};
}

template <typename C, typename R, typename... A>
OpSpec<C, R, A...> operation(std::string name, R (C::*fn)(A...)) {
    static_assert(sizeof...(A) <= 1, "a bound operation takes at most one argument");
    return {std::move(name), fn};
}

namespace detail {
template <typename A>
constexpr OpArgKind argKindOf() {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, int>) return OpArgKind::Int;
    else if constexpr (std::is_same_v<D, float>) return OpArgKind::Float;
    else if constexpr (std::is_same_v<D, bool>) return OpArgKind::Bool;
    else {
        static_assert(std::is_same_v<D, std::string>, "bound operations take int, float, bool or string");
        return OpArgKind::String;
    }
}
}  // namespace detail

template <typename T>
struct FieldEntry {
    std::string name;
    bool isOperation = false;
    std::function<void(T&, const Json&, LoadContext&)> read;
    OpArgKind argKind = OpArgKind::None;
    std::function<void(T&, const OpArg&)> invoke;

    FieldEntry() = default;
    template <typename C, typename V>
        requires std::is_base_of_v<C, T>
    FieldEntry(FieldSpec<C, V> declared)  // NOLINT: tables list their entries directly
        : name(std::move(declared.name)) {
        read = [m = declared.member](T& obj, const Json& j, LoadContext& ctx) { FieldCodec<V>::read(obj.*m, j, ctx); };
    }
    template <typename C, typename R, typename... A>
        requires std::is_base_of_v<C, T>
    FieldEntry(OpSpec<C, R, A...> declared)  // NOLINT
        : name(std::move(declared.name)), isOperation(true) {
        auto fn = declared.fn;
        if constexpr (sizeof...(A) == 0) {
            invoke = [fn](T& obj, const OpArg&) { (obj.*fn)(); };
        } else {
            argKind = (detail::argKindOf<A>(), ...);
            invoke = [fn](T& obj, const OpArg& arg) { (obj.*fn)(std::get<std::decay_t<A>>(arg)...); };
        }
    }
};

template <typename T>
class FieldTable {
public:
    FieldTable(std::initializer_list<FieldEntry<T>> entries) : entries_(entries) {}
    // A derived class's table starts with its base class's entries.
    template <typename Base>
        requires std::is_base_of_v<Base, T>
    FieldTable(const FieldTable<Base>& base, std::initializer_list<FieldEntry<T>> entries) {
        for (const FieldEntry<Base>& b : base.entries()) {
            FieldEntry<T> e;
            e.name = b.name;
            e.isOperation = b.isOperation;
            e.argKind = b.argKind;
            if (b.read) e.read = [f = b.read](T& obj, const Json& j, LoadContext& ctx) { f(obj, j, ctx); };
            if (b.invoke) e.invoke = [f = b.invoke](T& obj, const OpArg& arg) { f(obj, arg); };
            entries_.push_back(std::move(e));
        }
        entries_.insert(entries_.end(), entries);
    }
    const std::vector<FieldEntry<T>>& entries() const { return entries_; }

private:
    std::vector<FieldEntry<T>> entries_;
};

// Plain authored records (a pair of a sound and its clip...): any struct with
// its own `static const FieldTable<V> fields` reads from a JSON object.
template <typename V>
concept HasFieldTable = requires { V::fields.entries(); };

template <typename V>
    requires HasFieldTable<V> && (!std::is_base_of_v<Component, V>) && (!std::is_base_of_v<DataAsset, V>)
struct FieldCodec<V> {
    static void read(V& out, const Json& j, LoadContext& ctx) {
        if (!j.is_object()) ctx.expected("an object", j);
        V value = out;
        for (const auto& [key, item] : j.items()) {
            LoadContext::Scope at(ctx, key);
            bool known = false;
            for (const auto& entry : V::fields.entries())
                if (!entry.isOperation && entry.name == key) {
                    entry.read(value, item, ctx);
                    known = true;
                    break;
                }
            if (!known) ctx.fail("unknown field");
        }
        out = std::move(value);
    }
};

}  // namespace engine
