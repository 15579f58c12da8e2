#pragma once
// An animation controller, a data asset in assets/anim/:
//   {"type": "AnimatorController",
//    "parameters": [{"name": "IsMoving", "kind": "Bool"}, {"name": "Direction", "kind": "Int", "default": 0},
//                   {"name": "Attack", "kind": "Trigger"}],
//    "states": [{"name": "Idle", "frames": ["art/idle0.png", "art/idle1.png"], "framesPerSecond": 8},
//               {"name": "FadeOut", "length": 1, "loop": false,
//                "tint": {"keys": [{"time": 0, "color": [0, 0, 0, 0]}, {"time": 1, "color": [0, 0, 0, 1]}]},
//                "events": [{"time": 1, "component": "LevelChanger", "operation": "OnFadeComplete"}],
//                "behaviours": ["FadeMarker"]}],
//    "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"parameter": "IsMoving", "mode": "If"}]},
//                    {"from": "*", "to": "FadeOut", "conditions": [{"parameter": "FadeOut", "mode": "If"}]},
//                    {"from": "Attack", "to": "Idle", "exitTime": 1}]}
// The first state is where an animator starts. A state's clip shows its
// frames at `framesPerSecond` (its length is frames / rate unless "length"
// says otherwise), looping unless "loop" is false; "tint" colours the
// entity's renderer or UI element over the clip. Events call an operation of
// a component on the animator's entity when the clip passes their time.
// "behaviours" names state behaviours (Registry::stateBehaviour) that mark
// the state, so that code can ask whether an animator is in such a state.
// Condition modes: If, IfNot (bool and trigger), Equals, NotEqual, Greater,
// Less (integer, against "threshold"). "from": "*" is any state.
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/data/data_asset.h"
#include "engine/data/fields.h"
#include "engine/render/gradient.h"

namespace engine {

enum class AnimParameterKind { Bool, Int, Trigger };
enum class AnimConditionMode { If, IfNot, Equals, NotEqual, Greater, Less };

struct AnimParameter {
    std::string name;
    AnimParameterKind kind = AnimParameterKind::Bool;
    int defaultValue = 0;
};

struct AnimCondition {
    std::string parameter;
    AnimConditionMode mode = AnimConditionMode::If;
    int threshold = 0;
    int parameterIndex = -1;  // in the controller's parameters, found by check
};

struct AnimTransition {
    std::string from;  // "*": any state
    std::string to;
    std::vector<AnimCondition> conditions;
    std::optional<float> exitTime;  // a fraction of the source clip that has to have played
    // The indices of `from` (-1 for any) and `to`, found by check: an
    // animator tries the transitions every frame, and looking names up was
    // a sixth of a battle.
    int fromState = -1;
    int toState = -1;
};

struct AnimEvent {
    float time = 0;  // seconds into the clip
    const TypeInfo* type = nullptr;
    std::string operation;
    OpArg arg;
};

struct AnimState {
    std::string name;
    std::vector<PictureRef> frames;
    float framesPerSecond = 12;
    std::optional<float> length;
    bool loop = true;
    std::optional<Gradient> tint;
    std::vector<AnimEvent> events;
    std::vector<const TypeInfo*> behaviours;
    float clipLength() const;
    bool markedBy(std::type_index behaviour) const;
};

class AnimatorController : public DataAsset {
public:
    std::vector<AnimParameter> parameters;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    static const FieldTable<AnimatorController> fields;

    const AnimParameter* parameter(std::string_view name) const;
    int stateIndex(std::string_view name) const;  // -1 when there is none
    // Cross-checks names (states of transitions, parameters of conditions)
    // and resolves them to indices.
    void check(LoadContext& ctx);
};

template <> struct FieldCodec<AnimParameter> { static void read(AnimParameter& out, const Json& j, LoadContext& ctx); };
template <> struct FieldCodec<AnimCondition> { static void read(AnimCondition& out, const Json& j, LoadContext& ctx); };
template <> struct FieldCodec<AnimTransition> { static void read(AnimTransition& out, const Json& j, LoadContext& ctx); };
template <> struct FieldCodec<AnimEvent> { static void read(AnimEvent& out, const Json& j, LoadContext& ctx); };
template <> struct FieldCodec<AnimState> { static void read(AnimState& out, const Json& j, LoadContext& ctx); };
// A controller field loads the asset and checks it as a whole.
template <>
struct FieldCodec<std::shared_ptr<AnimatorController>> {
    static void read(std::shared_ptr<AnimatorController>& out, const Json& j, LoadContext& ctx);
};

}  // namespace engine
