/*
 * Turns JSON values into typed fields, as the out-of-line half of the codecs in fields.h. A read
 * checks the JSON type, reports a mismatch through the LoadContext and then stores the converted
 * value; scopes add the key or index being read, so that an error tells where it arose. Entity and
 * component paths go through the context's resolver, template and data asset paths through its
 * assets. Bound operations are checked against the type registry at load, and BoundCall::invoke
 * looks up the operation and the component again when called. The code relies on expected and fail
 * not returning.
 */
#include "engine/data/fields.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <regex>
#include <nlohmann/json.hpp>

#include "engine/data/assets.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/data/registry.h"

namespace engine {

// Drops each identifier followed by "::", also inside template arguments:
// "engine::Ref<engine::Health>" becomes "Ref<Health>".
std::string shortTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, so it is released with free, not delete. On
    // failure it is null and the raw type name is used.
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    const std::string full = status == 0 ? demangled.get() : type.name();
    static const std::regex kNamespace("[A-Za-z_][A-Za-z_0-9]*::");
    return std::regex_replace(full, kNamespace, "");
}

void FieldCodec<bool>::read(bool& out, const Json& j, LoadContext& ctx) {
    if (!j.is_boolean()) ctx.expected("true or false", j);
    out = j.get<bool>();
}

void FieldCodec<int>::read(int& out, const Json& j, LoadContext& ctx) {
    if (!j.is_number_integer()) ctx.expected("an integer", j);
    // Read wide first, so that the range can be checked before narrowing: 3000000000 fits int64_t
    // but not int, and is refused rather than wrapped.
    auto v = j.get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) ctx.expected("a 32-bit integer", j);
    out = static_cast<int>(v);
}

void FieldCodec<float>::read(float& out, const Json& j, LoadContext& ctx) {
    if (!j.is_number()) ctx.expected("a number", j);
    out = j.get<float>();
    // Checked after the conversion, because a valid JSON number can be too large for a float: 1e39
    // becomes infinity here.
    if (!std::isfinite(out)) ctx.expected("a finite number", j);
}

void FieldCodec<double>::read(double& out, const Json& j, LoadContext& ctx) {
    if (!j.is_number()) ctx.expected("a number", j);
    out = j.get<double>();
}

void FieldCodec<std::string>::read(std::string& out, const Json& j, LoadContext& ctx) {
    if (!j.is_string()) ctx.expected("a string", j);
    out = j.get<std::string>();
}

size_t readOneOf(const std::vector<std::string_view>& names, const Json& j, LoadContext& ctx) {
    if (j.is_string())
        for (size_t i = 0; i < names.size(); ++i)
            if (j.get_ref<const std::string&>() == names[i]) return i;
    std::string list;
    for (std::string_view name : names) list += (list.empty() ? "" : ", ") + std::string(name);
    ctx.expected("one of " + list, j);
}

void readArrayItems(const Json& j, LoadContext& ctx, const std::function<void(const Json& item)>& readItem) {
    if (!j.is_array()) ctx.expected("an array", j);
    for (size_t i = 0; i < j.size(); ++i) {
        LoadContext::Scope at(ctx, i);
        readItem(j[i]);
    }
}

void readObjectMembers(const Json& j, LoadContext& ctx,
                       const std::function<void(const std::string& key, const Json& value)>& readMember) {
    if (!j.is_object()) ctx.expected("an object", j);
    for (const auto& [key, value] : j.items()) {
        LoadContext::Scope at(ctx, key);
        readMember(key, value);
    }
}

namespace {
// Reads [a, b], [a, b, c] or [a, b, c, d] into `out` of `count` numbers.
size_t readNumbers(float* out, size_t minCount, size_t maxCount, const Json& j, LoadContext& ctx, const char* what) {
    // The caller's array must have room for maxCount numbers, as this size check is the only bound
    // on the writes below. Slots the file gives no number for keep what the caller put there: [3,
    // 4] read as a Vec3 leaves z at 0, and a colour without alpha keeps 1.
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) ctx.expected(what, j);
    for (size_t i = 0; i < j.size(); ++i) {
        LoadContext::Scope at(ctx, i);
        FieldCodec<float>::read(out[i], j[i], ctx);
    }
    return j.size();
}
}  // namespace

void FieldCodec<Vec2>::read(Vec2& out, const Json& j, LoadContext& ctx) {
    float v[2];
    readNumbers(v, 2, 2, j, ctx, "[x, y]");
    out = {v[0], v[1]};
}

void FieldCodec<Vec3>::read(Vec3& out, const Json& j, LoadContext& ctx) {
    float v[3] = {0, 0, 0};
    readNumbers(v, 2, 3, j, ctx, "[x, y] or [x, y, z]");
    out = {v[0], v[1], v[2]};
}

// Colours are [r, g, b] or [r, g, b, a] with channels from 0 to 1.
void FieldCodec<Color>::read(Color& out, const Json& j, LoadContext& ctx) {
    float v[4] = {1, 1, 1, 1};
    readNumbers(v, 3, 4, j, ctx, "[r, g, b] or [r, g, b, a]");
    out = {v[0], v[1], v[2], v[3]};
}

EntityRef readEntityPath(const Json& j, LoadContext& ctx) {
    if (j.is_null()) return {};
    if (!j.is_string()) ctx.expected("an entity path", j);
    if (!ctx.resolver()) ctx.fail("entity references are not allowed here");
    return ctx.resolver()->entity(j.get_ref<const std::string&>(), ctx);
}

Component* readComponentPath(const Json& j, LoadContext& ctx, const std::function<bool(const Component&)>& matches,
                             std::type_index type) {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) ctx.expected("an entity path", j);
    if (!ctx.resolver()) ctx.fail("entity references are not allowed here");
    return ctx.resolver()->component(j.get_ref<const std::string&>(), matches, type, ctx);
}

void FieldCodec<EntityRef>::read(EntityRef& out, const Json& j, LoadContext& ctx) { out = readEntityPath(j, ctx); }

void FieldCodec<TemplateRef>::read(TemplateRef& out, const Json& j, LoadContext& ctx) {
    // null is a value of its own: it clears a template the class sets by default, whereas a key
    // left out keeps it.
    if (j.is_null()) {
        out = {};
        return;
    }
    if (!j.is_string()) ctx.expected("a template path", j);
    const std::string& path = j.get_ref<const std::string&>();
    ctx.requireFile(path);
    out.ptr = ctx.assets().loadTemplate(path);
}

void readFileRef(FileRef& out, const Json& j, LoadContext& ctx, std::string_view kind) {
    if (j.is_null()) {
        out.path.clear();
        return;
    }
    if (!j.is_string()) ctx.expected(std::string("a path of a ") + std::string(kind), j);
    const std::string& path = j.get_ref<const std::string&>();
    ctx.requireFile(path);
    out.path = path;
}

std::shared_ptr<DataAsset> loadDataAssetFor(const Json& j, LoadContext& ctx,
                                            const std::function<bool(const DataAsset&)>& matches) {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) ctx.expected("a data asset path", j);
    const std::string& path = j.get_ref<const std::string&>();
    ctx.requireFile(path);
    std::shared_ptr<DataAsset> asset = ctx.assets().loadDataAsset(path);
    // The cast in fields.h is a static_pointer_cast, which checks nothing itself, so an asset of
    // the wrong type must be stopped here.
    if (!matches(*asset)) ctx.fail("'" + path + "' is a data asset of another type");
    return asset;
}

// A bound operation is read in steps, each naming its own key in errors.
namespace {
template <typename V>
V readAs(const Json& j, LoadContext& ctx) {
    V value{};
    FieldCodec<V>::read(value, j, ctx);
    return value;
}

// The member `key` of an object; null when it is absent.
const Json& memberOrNull(const Json& j, const char* key) {
    // Static, so that the reference returned for an absent key stays valid. For a present key the
    // reference points into `j` and lasts only as long as that.
    static const Json null;
    auto it = j.find(key);
    return it != j.end() ? *it : null;
}

// Without this a misspelt optional key would pass unnoticed: "entty" would leave the call on the
// default ".".
void rejectUnknownCallKeys(const Json& j, LoadContext& ctx) {
    for (const auto& [key, value] : j.items())
        if (key != "entity" && key != "component" && key != "operation" && key != "arg") {
            LoadContext::Scope at(ctx, key);
            ctx.fail("unknown key of a bound operation");
        }
}

// "." when the file names none.
std::string readCallEntityPath(const Json& j, LoadContext& ctx) {
    // Tested first, because operator[] on a const Json must not be given an absent key.
    if (!j.contains("entity")) return ".";
    LoadContext::Scope at(ctx, "entity");
    return readAs<std::string>(j["entity"], ctx);
}

const TypeInfo& readCallComponentType(const Json& j, LoadContext& ctx) {
    LoadContext::Scope at(ctx, "component");
    const Json& name = memberOrNull(j, "component");
    if (!name.is_string()) ctx.expected("a component type", name);
    const TypeInfo* type = ctx.registry().find(name.get_ref<const std::string&>());
    if (!type || !type->createComponent) ctx.fail("unknown component type");
    return *type;
}

const OpInfo& readCallOperation(const Json& j, const TypeInfo& type, LoadContext& ctx) {
    LoadContext::Scope at(ctx, "operation");
    const Json& name = memberOrNull(j, "operation");
    if (!name.is_string()) ctx.expected("an operation name", name);
    const OpInfo* op = type.findOperation(name.get_ref<const std::string&>());
    if (!op) ctx.fail("unknown operation of " + type.name);
    return *op;
}

// The entity at `path`, which must hold a component of `type` (or of a type derived from it).
EntityRef resolveCallTarget(const std::string& path, const TypeInfo& type, LoadContext& ctx) {
    LoadContext::Scope at(ctx, "entity");
    if (!ctx.resolver()) ctx.fail("entity references are not allowed here");
    // Called for the lookup alone: the component is not kept, as invoke picks one afresh when the
    // call is made.
    ctx.resolver()->component(path, type.isInstance, type.type, ctx);
    return ctx.resolver()->entity(path, ctx);
}

// The component a bound operation of `type` calls: one of exactly that type
// if the entity has one, else the first of a type derived from it.
Component* boundTarget(const Entity& e, const TypeInfo& type) {
    // Remembers the first derived match while the search goes on for an exact one: with components
    // [Derived, Base] and a call on Base, the second is returned.
    Component* derived = nullptr;
    for (const auto& c : e.components()) {
        if (c->isDestroyed() || !type.isInstance(*c)) continue;
        const Component& component = *c;  // typeid of a named object: clang warns on one of an expression
        if (typeid(component) == type.type) return c.get();
        if (!derived) derived = c.get();
    }
    return derived;
}
}  // namespace

// The alternative stored must be the operation's own parameter type, since FieldEntry's invoke
// takes it out with std::get. A float operation with "arg": 2 therefore holds 2.0f, not an int. A
// missing argument arrives as null and is refused by the codec of the expected type.
OpArg readOpArg(OpArgKind kind, const Json& arg, LoadContext& ctx) {
    switch (kind) {
        case OpArgKind::None:
            if (!arg.is_null()) ctx.expected("no argument", arg);
            return {};
        case OpArgKind::Int: return readAs<int>(arg, ctx);
        case OpArgKind::Float: return readAs<float>(arg, ctx);
        case OpArgKind::Bool: return readAs<bool>(arg, ctx);
        case OpArgKind::String: return readAs<std::string>(arg, ctx);
    }
    return {};
}

void FieldCodec<BoundCall>::read(BoundCall& out, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
        out = {};
        return;
    }
    if (!j.is_object()) ctx.expected("an object with component and operation", j);
    rejectUnknownCallKeys(j, ctx);
    std::string entityPath = readCallEntityPath(j, ctx);
    // Filled aside and moved into `out` at the end, so an error on the way leaves the field as it
    // was. The order matters: the type is needed to find the operation, the operation's argKind to
    // read the argument, and the type again to look up the entity's component.
    BoundCall call;
    call.type = &readCallComponentType(j, ctx);
    const OpInfo& op = readCallOperation(j, *call.type, ctx);
    call.operation = op.name;
    {
        LoadContext::Scope at(ctx, "arg");
        call.arg = readOpArg(op.argKind, memberOrNull(j, "arg"), ctx);
    }
    call.entity = resolveCallTarget(entityPath, *call.type, ctx);
    out = std::move(call);
}

bool BoundCall::invoke() const {
    Entity* e = entity.get();
    // Found by name at each call, as only the name is stored. A default BoundCall has a null type
    // and ends in the error below.
    const OpInfo* op = type ? type->findOperation(operation) : nullptr;
    if (!e || !op) {
        logError("Bound operation " + operation + " has no target");
        return false;
    }
    // The entity can outlive its matching component, or hold one already marked destroyed, so this
    // may fail after the checks above.
    if (Component* target = boundTarget(*e, *type)) {
        op->invoke(type->componentObject(target), arg);
        return true;
    }
    logError("Bound operation " + operation + " has no target");
    return false;
}

}  // namespace engine
