/*
 * Moves entities along eased paths and reports their arrival. A move is stored with its start,
 * target and duration; each step works out an eased fraction, sets the position and collects the
 * callbacks of finished moves, which run after the list has been walked. The free functions only
 * find the right runner: starting goes through the entity's world, killing and querying through
 * the current one.
 */
#include "engine/animation/tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

// Linear plus ten families of three make 31; the size declared in the header has to grow with any
// new entry.
const std::pair<Ease, std::string_view> EnumNames<Ease>::values[31] = {
    {Ease::Linear, "Linear"},
    {Ease::InQuad, "InQuad"},         {Ease::OutQuad, "OutQuad"},         {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},       {Ease::OutCubic, "OutCubic"},       {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},       {Ease::OutQuart, "OutQuart"},       {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"},       {Ease::OutQuint, "OutQuint"},       {Ease::InOutQuint, "InOutQuint"},
    {Ease::InSine, "InSine"},         {Ease::OutSine, "OutSine"},         {Ease::InOutSine, "InOutSine"},
    {Ease::InExpo, "InExpo"},         {Ease::OutExpo, "OutExpo"},         {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"},         {Ease::OutCirc, "OutCirc"},         {Ease::InOutCirc, "InOutCirc"},
    {Ease::InBack, "InBack"},         {Ease::OutBack, "OutBack"},         {Ease::InOutBack, "InOutBack"},
    {Ease::InElastic, "InElastic"},   {Ease::OutElastic, "OutElastic"},   {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBounce, "InBounce"},     {Ease::OutBounce, "OutBounce"},     {Ease::InOutBounce, "InOutBounce"},
};

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Four parabolas that meet at height 1, since n equals d squared. The last one ends there too: at
// t = 1, u is about 0.0455, and n * u * u adds 0.015625 to 0.984375.
float outBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    auto arc = [&](float centre, float floor) {
        const float u = t - centre / d;
        return n * u * u + floor;
    };
    if (t < 2 / d) return arc(1.5f, 0.75f);
    if (t < 2.5f / d) return arc(2.25f, 0.9375f);
    return arc(2.625f, 0.984375f);
}

// The "in" curve of each family; "out" and "in-out" are built from it.
float easeIn(Ease family, float t) {
    switch (family) {
        case Ease::InQuad: return t * t;
        case Ease::InCubic: return t * t * t;
        case Ease::InQuart: return t * t * t * t;
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        // The power alone would give about 0.001 at 0, so the start is pinned to an exact 0.
        case Ease::InExpo: return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        // Dips below 0 before rising, about -0.088 at t = 0.5, so the entity first backs away from
        // its target. The coefficients differ by 1, which makes the end exact.
        case Ease::InBack: return 2.70158f * t * t * t - 1.70158f * t * t;
        case Ease::InElastic:
            return t <= 0 || t >= 1 ? t : -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
        case Ease::InBounce: return 1 - outBounce(1 - t);
        default: return t;
    }
}

}  // namespace

float applyEase(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (ease == Ease::Linear) return t;
    // Families are laid out as In, Out, InOut in that order.
    int index = static_cast<int>(ease) - 1;
    // Integer division finds the family's first member. InOutCubic is 6, so index is 5, 5 / 3 * 3
    // is 3 and the family is 4, InCubic; 5 % 3 is 2, the in-out case. Reordering the enum breaks
    // this.
    auto in = static_cast<Ease>(1 + index / 3 * 3);
    switch (index % 3) {
        case 0: return easeIn(in, t);
        case 1: return 1 - easeIn(in, 1 - t);
        // Two half-size copies of the curve, the second turned around. InOutQuad at 0.75 gives 1 -
        // 0.5 * 0.5 / 2 = 0.875.
        default: return t < 0.5f ? easeIn(in, 2 * t) / 2 : 1 - easeIn(in, 2 - 2 * t) / 2;
    }
}

TweenRunner& TweenRunner::of(World& world) {
    TweenRunner* runner = world.system<TweenRunner>();
    if (!runner) throw std::logic_error("the world has no tween runner");
    return *runner;
}

TweenHandle TweenRunner::moveTo(Entity& entity, Vec3 target, float seconds, Ease ease, std::function<void()> onComplete) {
    uint64_t frame = entity.world().clock().frameCount();
    // Ids start at 1, keeping 0 for the empty handle. A negative duration becomes 0 and lands at
    // the next advance. Earlier tweens of the same entity stay in the list, and the one added last
    // sets the position last.
    tweens_.push_back({++nextId_, entity.ref(), entity.position(), target, std::max(0.0f, seconds), 0, ease,
                       std::move(onComplete), frame});
    return {nextId_};
}

// Drops the tween where it stands, without its callback; an id no longer in the list changes
// nothing.
void TweenRunner::kill(TweenHandle tween) {
    std::erase_if(tweens_, [&](const Move& m) { return m.id == tween.id; });
}

bool TweenRunner::isActive(TweenHandle tween) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const Move& m) { return m.id == tween.id; });
}

void TweenRunner::advance(double seconds, uint64_t frame) {
    // Callbacks may start or kill tweens: finished ones are taken out first.
    std::vector<std::function<void()>> finished;
    for (size_t i = 0; i < tweens_.size();) {
        Move& m = tweens_[i];
        Entity* e = m.entity.get();
        if (!e) {
            // `i` stays put after an erase, because the next tween has moved into its place.
            tweens_.erase(tweens_.begin() + static_cast<long>(i));
            continue;
        }
        if (m.startFrame < frame) m.elapsed += seconds;
        // A duration of 0 is done at once, so the division below never sees it.
        bool done = m.elapsed >= m.duration - 1e-6;
        float k = done ? 1.0f : applyEase(m.ease, static_cast<float>(m.elapsed / m.duration));
        // The stored target is used at the end, so rounding cannot leave the entity slightly off.
        e->setPosition(done ? m.to : m.from + (m.to - m.from) * k);
        if (done) {
            if (m.onComplete) finished.push_back(std::move(m.onComplete));
            tweens_.erase(tweens_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    // Killing a tween from one of these callbacks does not hold back the callback of another that
    // finished in the same step. Each is guarded separately, so one that throws does not stop the
    // rest.
    for (auto& callback : finished) {
        try {
            callback();
        } catch (const std::exception& e) {
            logError(std::string("tween callback failed: ") + e.what());
        }
    }
}

namespace Tween {

TweenHandle moveTo(Entity& entity, Vec3 target, float seconds, Ease ease, std::function<void()> onComplete) {
    return TweenRunner::of(entity.world()).moveTo(entity, target, seconds, ease, std::move(onComplete));
}

void kill(TweenHandle tween) {
    // Ids are counted per runner, so a handle is meaningful only while the world it came from is
    // current. Without a current world this does nothing.
    if (World* w = World::current()) TweenRunner::of(*w).kill(tween);
}

bool isActive(TweenHandle tween) {
    World* w = World::current();
    return w && TweenRunner::of(*w).isActive(tween);
}

}  // namespace Tween

}  // namespace engine
