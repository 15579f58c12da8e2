/*
 * Turns the JSON of an animation controller into the structs an animator plays, and rejects bad
 * data while loading. Each struct has a codec that walks its object key by key and reports faults
 * through the LoadContext, whose scopes record where in the asset the reader stands. Once the
 * whole asset is read, the controller codec runs the cross-check, which swaps names for indices.
 * The reading code relies on a reported fault not returning, since the lines after one use the
 * value that was just found to be bad.
 */
#include "engine/animation/anim_controller.h"

#include <initializer_list>
#include <nlohmann/json.hpp>

#include "engine/data/registry.h"

namespace engine {

// The enum name tables stand ahead of the codecs because a specialisation has to be declared
// before the first use that would instantiate it.
template <>
struct EnumNames<AnimParameterKind> {
    static constexpr std::pair<AnimParameterKind, std::string_view> values[] = {
        {AnimParameterKind::Bool, "Bool"}, {AnimParameterKind::Int, "Int"}, {AnimParameterKind::Trigger, "Trigger"}};
};
template <>
struct EnumNames<AnimConditionMode> {
    static constexpr std::pair<AnimConditionMode, std::string_view> values[] = {
        {AnimConditionMode::If, "If"},           {AnimConditionMode::IfNot, "IfNot"},
        {AnimConditionMode::Equals, "Equals"},   {AnimConditionMode::NotEqual, "NotEqual"},
        {AnimConditionMode::Greater, "Greater"}, {AnimConditionMode::Less, "Less"}};
};

const FieldTable<AnimatorController> AnimatorController::fields{
    field("parameters", &AnimatorController::parameters),
    field("states", &AnimatorController::states),
    field("transitions", &AnimatorController::transitions),
};

namespace {

// Reads an object's keys with `read(key, value)`; unknown keys and missing
// required ones are faults.
template <typename F>
void readObject(const Json& j, LoadContext& ctx, std::initializer_list<std::string_view> keys,
                std::initializer_list<std::string_view> required, F&& read) {
    // Comes first, because the key lookups and the walk below only make sense on an object.
    if (!j.is_object()) ctx.expected("an object", j);
    for (std::string_view key : required)
        if (!j.contains(std::string(key))) ctx.fail("missing key '" + std::string(key) + "'");
    rejectUnknownKeys(j, KnownKeys(keys.begin(), keys.size()), ctx);
    // Keys arrive in the JSON object's own order, not in the order listed by the caller, so a
    // `read` callback must not count on another key having been handled already. The scope puts
    // the key into the position reported for a fault in its value.
    for (const auto& [key, value] : j.items()) {
        LoadContext::Scope at(ctx, key);
        read(key, value);
    }
}

// Picks the codec from the type of the target, so changing a field's type also changes what JSON
// it accepts.
template <typename V>
void readValue(V& out, const Json& j, LoadContext& ctx) {
    FieldCodec<V>::read(out, j, ctx);
}

void readBehaviours(std::vector<const TypeInfo*>& out, const Json& j, LoadContext& ctx) {
    std::vector<std::string> names;
    readValue(names, j, ctx);
    out.clear();
    for (size_t i = 0; i < names.size(); ++i) {
        LoadContext::Scope at(ctx, i);
        const TypeInfo* type = ctx.registry().find(names[i]);
        // A registered type is not enough: it also has to be flagged as a state marker, so naming
        // an ordinary component here is a fault.
        if (!type || !type->marksAnimationStates) ctx.fail("unknown state behaviour '" + names[i] + "'");
        out.push_back(type);
    }
}

}  // namespace

void FieldCodec<AnimParameter>::read(AnimParameter& out, const Json& j, LoadContext& ctx) {
    readObject(j, ctx, {"name", "kind", "default"}, {"name", "kind"}, [&](const std::string& key, const Json& v) {
        if (key == "name") readValue(out.name, v, ctx);
        if (key == "kind") readValue(out.kind, v, ctx);
        if (key == "default") {
            // Values are held as ints whatever the kind, so `true` is stored as 1 and `false` as
            // 0; a number is accepted as well. The kind is not consulted, as it may not have been
            // read yet.
            if (v.is_boolean()) out.defaultValue = v.get<bool>() ? 1 : 0;
            else readValue(out.defaultValue, v, ctx);
        }
    });
}

void FieldCodec<AnimCondition>::read(AnimCondition& out, const Json& j, LoadContext& ctx) {
    readObject(j, ctx, {"parameter", "mode", "threshold"}, {"parameter", "mode"}, [&](const std::string& key, const Json& v) {
        if (key == "parameter") readValue(out.parameter, v, ctx);
        if (key == "mode") readValue(out.mode, v, ctx);
        if (key == "threshold") readValue(out.threshold, v, ctx);
    });
}

void FieldCodec<AnimTransition>::read(AnimTransition& out, const Json& j, LoadContext& ctx) {
    readObject(j, ctx, {"from", "to", "conditions", "exitTime"}, {"from", "to"}, [&](const std::string& key, const Json& v) {
        if (key == "from") readValue(out.from, v, ctx);
        if (key == "to") readValue(out.to, v, ctx);
        if (key == "conditions") readValue(out.conditions, v, ctx);
        if (key == "exitTime") {
            // Read through a plain float so that the optional stays empty when the key is absent.
            // An exit time of 0 therefore still counts as given.
            float t = 0;
            readValue(t, v, ctx);
            out.exitTime = t;
        }
    });
    // With neither, both tests in the animator would pass at once and the source state would be
    // left on its first step.
    if (out.conditions.empty() && !out.exitTime) ctx.fail("a transition needs conditions or an exit time");
}

void FieldCodec<AnimEvent>::read(AnimEvent& out, const Json& j, LoadContext& ctx) {
    readObject(j, ctx, {"time", "component", "operation", "arg"}, {"time", "component", "operation"},
               [&](const std::string& key, const Json& v) {
                   if (key == "time") readValue(out.time, v, ctx);
                   if (key == "component") {
                       std::string name;
                       readValue(name, v, ctx);
                       out.type = ctx.registry().find(name);
                       if (!out.type || !out.type->createComponent) ctx.fail("unknown component type");
                   }
               });
    // Read after the walk, because these depend on each other: the operation is looked up in the
    // component type, and the argument is read by the kind that operation declares. Indexing
    // "operation" directly is fine here since readObject has required the key.
    const OpInfo* op = nullptr;
    {
        LoadContext::Scope at(ctx, "operation");
        std::string opName;
        readValue(opName, j["operation"], ctx);
        op = out.type->findOperation(opName);
        if (!op) ctx.fail("unknown operation of " + out.type->name);
        out.operation = op->name;
    }
    LoadContext::Scope at(ctx, "arg");
    // A missing argument is passed on as a JSON null, leaving readOpArg to judge it by the
    // operation's kind.
    out.arg = readOpArg(op->argKind, j.contains("arg") ? j["arg"] : Json(), ctx);
}

void FieldCodec<AnimState>::read(AnimState& out, const Json& j, LoadContext& ctx) {
    readObject(j, ctx, {"name", "frames", "framesPerSecond", "length", "loop", "tint", "events", "behaviours"}, {"name"},
               [&](const std::string& key, const Json& v) {
                   if (key == "name") readValue(out.name, v, ctx);
                   if (key == "frames") readValue(out.frames, v, ctx);
                   if (key == "framesPerSecond") {
                       readValue(out.framesPerSecond, v, ctx);
                       // clipLength divides by this rate, so zero must not get through.
                       if (out.framesPerSecond <= 0) ctx.expected("a positive rate", v);
                   }
                   if (key == "length") {
                       float length = 0;
                       readValue(length, v, ctx);
                       // Zero is allowed and gives a clip that counts as finished at once.
                       if (length < 0) ctx.expected("a length of 0 or more", v);
                       out.length = length;
                   }
                   if (key == "loop") readValue(out.loop, v, ctx);
                   if (key == "tint") {
                       Gradient g;
                       readValue(g, v, ctx);
                       out.tint = g;
                   }
                   if (key == "events") readValue(out.events, v, ctx);
                   if (key == "behaviours") readBehaviours(out.behaviours, v, ctx);
               });
}

// An explicit length wins, even 0. Otherwise 4 frames at 8 per second give 0.5 seconds, and a
// state with neither frames nor length gives 0.
float AnimState::clipLength() const {
    if (length) return *length;
    return static_cast<float>(frames.size()) / framesPerSecond;
}

// Compares exact types, so a behaviour derived from the one asked for does not match.
bool AnimState::markedBy(std::type_index behaviour) const {
    return std::any_of(behaviours.begin(), behaviours.end(),
                       [&](const TypeInfo* type) { return type->type == behaviour; });
}

// The first match wins when names are repeated. The result points into `parameters` and is valid
// only until that vector changes.
const AnimParameter* AnimatorController::parameter(std::string_view name) const {
    for (const AnimParameter& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

int AnimatorController::stateIndex(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// Has to run before an animator uses the controller, as the animator goes by the indices alone.
// Running it again on unchanged data yields the same indices, and any later reordering of states
// or parameters calls for a new run.
void AnimatorController::check(LoadContext& ctx) {
    auto fault = [&](const std::string& what) { ctx.fail("animation controller '" + assetPath() + "': " + what); };
    // An animator enters state 0 without looking, so there must be one.
    if (states.empty()) fault("it has no states");
    for (AnimTransition& t : transitions) {
        // Here -1 has two sources: "*" sets it on purpose, while stateIndex returns it for an
        // unknown name. That is why the test below looks at the text as well as the index.
        t.fromState = t.from == "*" ? -1 : stateIndex(t.from);
        t.toState = stateIndex(t.to);
        if (t.from != "*" && t.fromState < 0) fault("a transition leaves the unknown state '" + t.from + "'");
        if (t.toState < 0) fault("a transition enters the unknown state '" + t.to + "'");
        for (AnimCondition& c : t.conditions) {
            const AnimParameter* p = parameter(c.parameter);
            if (!p) fault("a condition tests the unknown parameter '" + c.parameter + "'");
            // `p` points into the vector, so the difference is its position: the third parameter
            // gives 2.
            c.parameterIndex = static_cast<int>(p - parameters.data());
            bool boolMode = c.mode == AnimConditionMode::If || c.mode == AnimConditionMode::IfNot;
            // If and IfNot belong to Bool and Trigger, the comparing modes to Int. If on a Trigger
            // gives true != true and passes; Greater on a Bool gives false != true and is a fault.
            if (boolMode != (p->kind != AnimParameterKind::Int))
                fault("the condition on '" + c.parameter + "' does not suit the parameter's kind");
        }
    }
}

void FieldCodec<std::shared_ptr<AnimatorController>>::read(std::shared_ptr<AnimatorController>& out, const Json& j,
                                                           LoadContext& ctx) {
    // The predicate admits only AnimatorController assets, which is what makes the unchecked
    // static cast valid.
    out = std::static_pointer_cast<AnimatorController>(loadDataAssetFor(
        j, ctx, [](const DataAsset& a) { return dynamic_cast<const AnimatorController*>(&a) != nullptr; }));
    if (out) out->check(ctx);
}

}  // namespace engine
