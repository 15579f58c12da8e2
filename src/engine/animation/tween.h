#pragma once
// Tweening: move an entity to a point over a duration with an easing, then
// call back. Tweens advance in scaled game time during the presentation
// step (the presentation system drives them, after the animators and before
// the drawing), so they stand still while the time scale is 0.
//
//   engine::Tween::moveTo(pickup, target, 0.8f, engine::Ease::InOutQuad,
//                         [ref = pickup.ref()] { if (ref) ref->world().destroy(*ref); });
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/entity_ref.h"
#include "engine/core/math.h"

namespace engine {

class Entity;
class World;

// Linear and the usual in/out families (the curves of Robert Penner).
enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

template <typename E>
struct EnumNames;
template <>
struct EnumNames<Ease> {
    static const std::pair<Ease, std::string_view> values[31];
};

// The eased fraction for a time fraction t in [0, 1]; 0 maps to 0 and 1 to 1.
float applyEase(Ease ease, float t);

struct TweenHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// The tweens of one world, an engine system of its own with no hooks.
class TweenRunner final : public EngineSystem {
public:
    // Throws std::logic_error when the world has none.
    static TweenRunner& of(World& world);

    TweenHandle moveTo(Entity& entity, Vec3 target, float seconds, Ease ease, std::function<void()> onComplete);
    void kill(TweenHandle tween);
    bool isActive(TweenHandle tween) const;
    size_t activeCount() const { return tweens_.size(); }
    // Advances every tween begun before `frame` by `seconds` of game time.
    void advance(double seconds, uint64_t frame);
    void clear() { tweens_.clear(); }

private:
    struct Move {
        uint64_t id;
        EntityRef entity;
        Vec3 from, to;
        double duration, elapsed = 0;
        Ease ease;
        std::function<void()> onComplete;
        uint64_t startFrame;
    };
    std::vector<Move> tweens_;
    uint64_t nextId_ = 0;
};

namespace Tween {
// Starts from where the entity is now; a tween begun during a frame starts
// counting from the next frame. The entity lands exactly on `target` and the
// callback runs once. A destroyed entity ends its tween without the callback.
TweenHandle moveTo(Entity& entity, Vec3 target, float seconds, Ease ease = Ease::OutQuad,
                   std::function<void()> onComplete = {});
void kill(TweenHandle tween);
bool isActive(TweenHandle tween);
}  // namespace Tween

}  // namespace engine
