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
//
// The codecs see JSON only as a declared type: the templates below reach a
// document through the out-of-line helpers, so that the files defining tables
// compile without the JSON library; only the files that parse include it.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/entity_ref.h"
#include "engine/core/math.h"
#include "engine/data/field_values.h"
#include "engine/data/load_context.h"

namespace engine {

class DataAsset;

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
// The argument of an operation that takes `kind`, checked as a field of that
// type is (also for animation events); `arg` is null when none is written.
OpArg readOpArg(OpArgKind kind, const Json& arg, LoadContext& ctx);

void readFileRef(FileRef& out, const Json& j, LoadContext& ctx, std::string_view kind);
template <typename V>
struct FieldCodec<V, std::enable_if_t<std::is_base_of_v<FileRef, V>>> {
    static void read(V& out, const Json& j, LoadContext& ctx) {
        std::string_view kind = std::is_same_v<V, PictureRef> ? "picture" : std::is_same_v<V, FontRef> ? "font" : "audio clip";
        readFileRef(out, j, ctx, kind);
    }
};

// Out of line, for the templates: the index of the name `j` holds among
// `names`, or an error listing them all.
size_t readOneOf(const std::vector<std::string_view>& names, const Json& j, LoadContext& ctx);
// Calls `readItem` with each item of an array (anything else is an error),
// each inside its index's scope.
void readArrayItems(const Json& j, LoadContext& ctx, const std::function<void(const Json& item)>& readItem);
// Calls `readMember` with each member of an object (anything else is an
// error), each inside its key's scope.
void readObjectMembers(const Json& j, LoadContext& ctx,
                       const std::function<void(const std::string& key, const Json& value)>& readMember);

template <typename E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void read(E& out, const Json& j, LoadContext& ctx) {
        std::vector<std::string_view> names;
        for (const auto& [value, name] : EnumNames<E>::values) names.push_back(name);
        out = std::begin(EnumNames<E>::values)[readOneOf(names, j, ctx)].first;
    }
};

template <typename V>
struct FieldCodec<std::vector<V>> {
    static void read(std::vector<V>& out, const Json& j, LoadContext& ctx) {
        std::vector<V> values;
        readArrayItems(j, ctx, [&](const Json& item) { FieldCodec<V>::read(values.emplace_back(), item, ctx); });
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
// The first component on the entity at the path `j` holds that `matches`; null for a null path.
Component* readComponentPath(const Json& j, LoadContext& ctx, const std::function<bool(const Component&)>& matches,
                             std::type_index type);

template <typename T>
struct FieldCodec<Ref<T>> {
    static void read(Ref<T>& out, const Json& j, LoadContext& ctx) {
        Component* c = readComponentPath(
            j, ctx, [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }, typeid(T));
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
    bool positive = false;  // refused unless more than 0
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

// A period, interval or cooldown that a routine waits on again and again:
// 0 or less would run it every frame, so a file that says so is refused at
// load ("expected a period of more than 0 seconds, got 0").
template <typename C, typename V>
FieldSpec<C, V> period(std::string name, V C::*member) {
    static_assert(std::is_arithmetic_v<V>, "a period is a number of seconds");
    return {std::move(name), member, true};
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

// ------------------------------------------------------------ type names

// A C++ type as the registry's dump shows it: demangled, without namespaces
// ("Vec2", "Ref<Health>").
std::string shortTypeName(const std::type_info& type);

// How the dump names a field's type: "float", "string", "list of Vec2",
// "Ref<Health>", "HeroData" (a data asset), "Look (Plain, Outlined)".
template <typename V, typename = void>
struct FieldTypeName {
    static std::string get() { return shortTypeName(typeid(V)); }
};
template <>
struct FieldTypeName<std::string> {
    static std::string get() { return "string"; }
};
template <typename V>
struct FieldTypeName<std::vector<V>> {
    static std::string get() { return "list of " + FieldTypeName<V>::get(); }
};
template <typename V, size_t N>
struct FieldTypeName<std::array<V, N>> {
    static std::string get() { return "list of " + std::to_string(N) + " " + FieldTypeName<V>::get(); }
};
template <typename T>
struct FieldTypeName<std::shared_ptr<T>> {
    static std::string get() { return shortTypeName(typeid(T)); }
};
template <typename E>
struct FieldTypeName<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string get() {
        std::string names;
        for (const auto& [value, name] : EnumNames<E>::values) names += (names.empty() ? "" : ", ") + std::string(name);
        return shortTypeName(typeid(E)) + " (" + names + ")";
    }
};

// ------------------------------------------------------------ copies

// Whether a field's value names an entity or a component: a copy of it onto
// another object would name the original's, not the copy's own.
template <typename V>
bool namesEntity(const V&) {
    return false;
}
inline bool namesEntity(const EntityRef& ref) { return ref.index != 0; }
inline bool namesEntity(const BoundCall& call) { return call.entity.index != 0; }
template <typename T>
bool namesEntity(const Ref<T>& ref) {
    return ref.entity.index != 0;
}
template <typename V>
bool namesEntity(const std::vector<V>& values) {
    for (const V& v : values)
        if (namesEntity(v)) return true;
    return false;
}

// ------------------------------------------------------------ entries

template <typename T>
struct FieldEntry {
    std::string name;
    // Made only when asked (the registry's dump), not at every start; an
    // entry made by hand names its type too.
    std::string (*typeName)() = nullptr;
    bool isOperation = false;
    std::function<void(T&, const Json&, LoadContext&)> read;
    // Copies the field from one object to another (its capacity kept, so a
    // copy of the same value does not allocate); false when the value names
    // an entity, which the copy would share with the original.
    std::function<bool(T&, const T&)> copy;
    OpArgKind argKind = OpArgKind::None;
    std::function<void(T&, const OpArg&)> invoke;

    FieldEntry() = default;
    template <typename C, typename V>
        requires std::is_base_of_v<C, T>
    FieldEntry(FieldSpec<C, V> declared)  // NOLINT: tables list their entries directly
        : name(std::move(declared.name)), typeName(&FieldTypeName<V>::get) {
        // Only a number can be a period: other fields keep no flag (clang
        // warns of a capture a lambda does not use).
        if constexpr (std::is_arithmetic_v<V>) {
            read = [m = declared.member, positive = declared.positive](T& obj, const Json& j, LoadContext& ctx) {
                FieldCodec<V>::read(obj.*m, j, ctx);
                if (positive && !(obj.*m > 0)) ctx.expected("a period of more than 0 seconds", j);
            };
        } else {
            read = [m = declared.member](T& obj, const Json& j, LoadContext& ctx) { FieldCodec<V>::read(obj.*m, j, ctx); };
        }
        copy = [m = declared.member](T& to, const T& from) {
            to.*m = from.*m;
            return !namesEntity(from.*m);
        };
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
            e.typeName = b.typeName;
            e.isOperation = b.isOperation;
            e.argKind = b.argKind;
            if (b.read) e.read = [f = b.read](T& obj, const Json& j, LoadContext& ctx) { f(obj, j, ctx); };
            if (b.copy) e.copy = [f = b.copy](T& to, const T& from) { return f(to, from); };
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
        V value = out;
        readObjectMembers(j, ctx, [&](const std::string& key, const Json& item) {
            for (const auto& entry : V::fields.entries())
                if (!entry.isOperation && entry.name == key) {
                    entry.read(value, item, ctx);
                    return;
                }
            ctx.fail("unknown field");
        });
        out = std::move(value);
    }
};

}  // namespace engine
