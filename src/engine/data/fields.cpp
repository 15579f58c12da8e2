#include "engine/data/fields.h"

#include <cmath>

#include "engine/data/assets.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/data/registry.h"

namespace engine {

std::string_view opArgKindName(OpArgKind kind) {
    switch (kind) {
        case OpArgKind::None: return "no argument";
        case OpArgKind::Int: return "an integer";
        case OpArgKind::Float: return "a number";
        case OpArgKind::Bool: return "true or false";
        case OpArgKind::String: return "a string";
    }
    return "?";
}

void FieldCodec<bool>::read(bool& out, const Json& j, LoadContext& ctx) {
    if (!j.is_boolean()) ctx.expected("true or false", j);
    out = j.get<bool>();
}

void FieldCodec<int>::read(int& out, const Json& j, LoadContext& ctx) {
    if (!j.is_number_integer()) ctx.expected("an integer", j);
    auto v = j.get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) ctx.expected("a 32-bit integer", j);
    out = static_cast<int>(v);
}

void FieldCodec<float>::read(float& out, const Json& j, LoadContext& ctx) {
    if (!j.is_number()) ctx.expected("a number", j);
    out = j.get<float>();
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

namespace {
// The component a bound operation of `type` calls: one of exactly that type
// if the entity has one, else the first of a type derived from it.
Component* boundTarget(const Entity& e, const TypeInfo& type) {
    Component* derived = nullptr;
    for (const auto& c : e.components()) {
        if (c->isDestroyed() || !type.isInstance(*c)) continue;
        if (typeid(*c) == type.type) return c.get();
        if (!derived) derived = c.get();
    }
    return derived;
}

// Reads [a, b], [a, b, c] or [a, b, c, d] into `out` of `count` numbers.
size_t readNumbers(float* out, size_t minCount, size_t maxCount, const Json& j, LoadContext& ctx, const char* what) {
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

void FieldCodec<EntityRef>::read(EntityRef& out, const Json& j, LoadContext& ctx) { out = readEntityPath(j, ctx); }

void FieldCodec<TemplateRef>::read(TemplateRef& out, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
        out = {};
        return;
    }
    if (!j.is_string()) ctx.expected("a template path", j);
    const std::string& path = j.get_ref<const std::string&>();
    if (!ctx.assets().exists(path)) ctx.fail("missing file '" + path + "'");
    out.ptr = ctx.assets().loadTemplate(path);
}

void readFileRef(FileRef& out, const Json& j, LoadContext& ctx, std::string_view kind) {
    if (j.is_null()) {
        out.path.clear();
        return;
    }
    if (!j.is_string()) ctx.expected(std::string("a path of a ") + std::string(kind), j);
    const std::string& path = j.get_ref<const std::string&>();
    if (!ctx.assets().exists(path)) ctx.fail("missing file '" + path + "'");
    out.path = path;
}

std::shared_ptr<DataAsset> loadDataAssetFor(const Json& j, LoadContext& ctx,
                                            const std::function<bool(const DataAsset&)>& matches) {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) ctx.expected("a data asset path", j);
    const std::string& path = j.get_ref<const std::string&>();
    if (!ctx.assets().exists(path)) ctx.fail("missing file '" + path + "'");
    std::shared_ptr<DataAsset> asset = ctx.assets().loadDataAsset(path);
    if (!matches(*asset)) ctx.fail("'" + path + "' is a data asset of another type");
    return asset;
}

void FieldCodec<BoundCall>::read(BoundCall& out, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
        out = {};
        return;
    }
    if (!j.is_object()) ctx.expected("an object with component and operation", j);
    for (const auto& [key, value] : j.items())
        if (key != "entity" && key != "component" && key != "operation" && key != "arg") {
            LoadContext::Scope at(ctx, key);
            ctx.fail("unknown key of a bound operation");
        }
    BoundCall call;
    std::string entityPath = ".";
    if (j.contains("entity")) {
        LoadContext::Scope at(ctx, "entity");
        FieldCodec<std::string>::read(entityPath, j["entity"], ctx);
    }
    {
        LoadContext::Scope at(ctx, "component");
        const Json& name = j.contains("component") ? j["component"] : Json();
        if (!name.is_string()) ctx.expected("a component type", name);
        call.type = ctx.registry().find(name.get<std::string>());
        if (!call.type || !call.type->createComponent) ctx.fail("unknown component type");
    }
    const OpInfo* op = nullptr;
    {
        LoadContext::Scope at(ctx, "operation");
        const Json& name = j.contains("operation") ? j["operation"] : Json();
        if (!name.is_string()) ctx.expected("an operation name", name);
        op = call.type->findOperation(name.get<std::string>());
        if (!op) ctx.fail("unknown operation of " + call.type->name);
        call.operation = op->name;
    }
    {
        LoadContext::Scope at(ctx, "arg");
        const Json& arg = j.contains("arg") ? j["arg"] : Json();
        switch (op->argKind) {
            case OpArgKind::None:
                if (!arg.is_null()) ctx.expected("no argument", arg);
                break;
            case OpArgKind::Int: call.arg = arg.is_number_integer() ? arg.get<int>() : (ctx.expected("an integer", arg), 0); break;
            case OpArgKind::Float: call.arg = arg.is_number() ? arg.get<float>() : (ctx.expected("a number", arg), 0.0f); break;
            case OpArgKind::Bool: call.arg = arg.is_boolean() ? arg.get<bool>() : (ctx.expected("true or false", arg), false); break;
            case OpArgKind::String:
                call.arg = arg.is_string() ? arg.get<std::string>() : (ctx.expected("a string", arg), std::string());
                break;
        }
    }
    {
        LoadContext::Scope at(ctx, "entity");
        if (!ctx.resolver()) ctx.fail("entity references are not allowed here");
        const TypeInfo* type = call.type;
        ctx.resolver()->component(entityPath, type->isInstance, type->type, ctx);
        call.entity = ctx.resolver()->entity(entityPath, ctx);
    }
    out = std::move(call);
}

bool BoundCall::invoke() const {
    Entity* e = entity.get();
    const OpInfo* op = type ? type->findOperation(operation) : nullptr;
    if (!e || !op) {
        logError("Bound operation " + operation + " has no target");
        return false;
    }
    if (Component* target = boundTarget(*e, *type)) {
        op->invoke(type->componentObject(target), arg);
        return true;
    }
    logError("Bound operation " + operation + " has no target");
    return false;
}

}  // namespace engine
