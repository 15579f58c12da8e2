/*
 * Plays the states of an animator controller on one entity and moves between them as parameters
 * change. onCreate fills in the parameter values and enters the first state. From then on advance
 * moves the clip time on, fires the events it passed, takes at most one transition and shows the
 * resulting frame. Setters write to values_ by name, while transition tests read the same integers
 * by index through slots_. Events run before transitions, so a parameter set by an event's handler
 * already counts in the same step.
 */
#include "engine/animation/animator.h"

#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_image.h"

namespace engine {

const FieldTable<Animator> Animator::fields{
    field("controller", &Animator::controller),
};

void Animator::onCreate() {
    // A state already entered means the slots are filled; a second pass would append them again.
    if (!controller || state_ >= 0) return;
    // A value set before the animator came to life (another component's creation hook) is kept.
    for (const AnimParameter& p : controller->parameters)
        slots_.push_back(&values_.try_emplace(p.name, p.defaultValue).first->second);
    enter(0);
    applyFrame();
}

// Lookup for the setters: an unknown name or a wrong kind is logged and gives null, so nothing is
// written. Before onCreate it makes the entry itself, which onCreate then keeps in place of the
// default.
int* Animator::slot(std::string_view name, AnimParameterKind kind, const char* use) {
    const AnimParameter* p = controller ? controller->parameter(name) : nullptr;
    if (!p || p->kind != kind) {
        logError("Animator on '" + entity().name() + "' has no " + use + " parameter '" + std::string(name) + "'");
        return nullptr;
    }
    return &values_[p->name];
}

// Lookup for the getters, without a check of the kind or a log. Before onCreate a parameter nobody
// has set reads as false or 0, not as its default.
const int* Animator::slot(std::string_view name) const {
    auto it = values_.find(name);
    return it == values_.end() ? nullptr : &it->second;
}

void Animator::setBool(std::string_view name, bool value) {
    if (int* v = slot(name, AnimParameterKind::Bool, "bool")) *v = value;
}
void Animator::setInteger(std::string_view name, int value) {
    if (int* v = slot(name, AnimParameterKind::Int, "integer")) *v = value;
}
void Animator::setTrigger(std::string_view name) {
    if (int* v = slot(name, AnimParameterKind::Trigger, "trigger")) *v = 1;
}
void Animator::resetTrigger(std::string_view name) {
    if (int* v = slot(name, AnimParameterKind::Trigger, "trigger")) *v = 0;
}
bool Animator::getBool(std::string_view name) const {
    const int* v = slot(name);
    return v && *v != 0;
}
int Animator::getInteger(std::string_view name) const {
    const int* v = slot(name);
    return v ? *v : 0;
}

std::string_view Animator::currentState() const {
    return controller && state_ >= 0 ? std::string_view(controller->states[static_cast<size_t>(state_)].name) : "";
}

bool Animator::inStateMarkedBy(std::type_index behaviour) const {
    return controller && state_ >= 0 && controller->states[static_cast<size_t>(state_)].markedBy(behaviour);
}

// Slots follow the order of the controller's parameters, so one index serves both. A transition
// without conditions passes.
bool Animator::conditionsHold(const AnimTransition& t) const {
    for (const AnimCondition& c : t.conditions) {
        int v = *slots_[static_cast<size_t>(c.parameterIndex)];
        bool holds = false;
        switch (c.mode) {
            case AnimConditionMode::If: holds = v != 0; break;
            case AnimConditionMode::IfNot: holds = v == 0; break;
            case AnimConditionMode::Equals: holds = v == c.threshold; break;
            case AnimConditionMode::NotEqual: holds = v != c.threshold; break;
            case AnimConditionMode::Greater: holds = v > c.threshold; break;
            case AnimConditionMode::Less: holds = v < c.threshold; break;
        }
        if (!holds) return false;
    }
    return true;
}

// A looping clip's time is not wrapped, so an exit time of 2 waits for two full cycles; a one-shot
// clip's ratio stops at 1.
bool Animator::exitTimeReached(const AnimTransition& t) const {
    if (!t.exitTime) return true;
    double length = controller->states[static_cast<size_t>(state_)].clipLength();
    return length <= 0 || time_ / length >= *t.exitTime - 1e-6;
}

void Animator::enter(int state) {
    state_ = state;
    time_ = 0;
    fresh_ = true;
}

void Animator::fireEvents(double from, double to) {
    const AnimState& s = controller->states[static_cast<size_t>(state_)];
    double length = s.clipLength();
    for (const AnimEvent& e : s.events) {
        // Times of a looping clip come round again each cycle.
        bool crossed = false;
        if (s.loop && length > 0) {
            // With length 1, an event at 0.25 and a step from 1.2 to 1.3, first is 1 and the event
            // falls at 1.25, so it fires. An event at time 0 yields cycle 1 on a fresh state,
            // hence the separate fresh_ test.
            double first = std::floor((from - e.time) / length) + 1;  // the first cycle after `from`
            crossed = e.time + first * length <= to + 1e-9 || (fresh_ && e.time <= 1e-9);
        } else {
            // The start of the step is excluded: a finished clip steps from its end to its end,
            // and an event there must not fire every frame.
            crossed = (e.time > from || (fresh_ && e.time <= from)) && e.time <= to + 1e-9;
        }
        if (!crossed) continue;
        BoundCall call{entity().ref(), e.type, e.operation, e.arg};
        // A failing handler is logged and the later events still run.
        try {
            call.invoke();
        } catch (const std::exception& ex) {
            logError("Animation event " + e.operation + " on '" + entity().name() + "' failed: " + ex.what());
        }
        if (!controller || entity().isDestroyPending()) return;
    }
}

void Animator::advance(double seconds) {
    if (!controller || state_ < 0) return;
    const AnimState& s = controller->states[static_cast<size_t>(state_)];
    double before = time_;
    double length = s.clipLength();
    time_ += seconds;
    // Holding the time at the end keeps the last frame showing; a looping clip's time simply
    // grows.
    if (!s.loop && time_ > length) time_ = length;
    fireEvents(fresh_ ? 0 : before, time_);
    fresh_ = false;
    // Listed order is priority: the first transition that passes wins.
    for (const AnimTransition& t : controller->transitions) {
        int from = t.fromState;
        int to = t.toState;
        // An any-state transition into the current state is skipped, or it would restart the clip
        // each frame while its conditions hold.
        if ((from >= 0 && from != state_) || (from < 0 && to == state_)) continue;
        if (!exitTimeReached(t) || !conditionsHold(t)) continue;
        // Triggers are used up only by the transition taken; until then they stay set.
        for (const AnimCondition& c : t.conditions) {
            auto index = static_cast<size_t>(c.parameterIndex);
            if (controller->parameters[index].kind == AnimParameterKind::Trigger) *slots_[index] = 0;
        }
        enter(to);
        break;
    }
    applyFrame();
}

void Animator::applyFrame() {
    const AnimState& s = controller->states[static_cast<size_t>(state_)];
    // By pointer, and given only when it differs: a picture is a path, and a
    // copy of it every frame was most of a battle's heap allocations.
    const PictureRef* frame = nullptr;
    if (!s.frames.empty()) {
        // At 8 frames per second, time 0.3 gives index 2: with two frames a loop shows frame 0 and
        // a one-shot clip stays on frame 1.
        auto index = static_cast<size_t>(std::floor(time_ * s.framesPerSecond + 1e-6));
        frame = s.loop ? &s.frames[index % s.frames.size()] : &s.frames[std::min(index, s.frames.size() - 1)];
    }
    double length = s.clipLength();
    float fraction = length > 0 ? static_cast<float>(std::fmod(time_, length) / length) : 1.0f;
    // At the end of the clip fmod gives 0, which would throw the tint back to its first colour.
    if (!s.loop && time_ >= length) fraction = 1;
    auto show = [&](PictureRef& picture, Color& color) {
        if (frame && picture != *frame) picture = *frame;
        if (s.tint) color = s.tint->evaluate(fraction);
    };
    findTarget();
    if (sprite_)
        show(sprite_->picture, sprite_->color);
    else if (image_)
        show(image_->picture, image_->color);
}

void Animator::findTarget() {
    // The child search is repeated only when the tree version has changed; a sprite renderer is
    // preferred to a UI image.
    if (targetTree_ == entity().treeVersion()) return;
    targetTree_ = entity().treeVersion();
    sprite_ = entity().getComponentInChildren<SpriteRenderer>();
    image_ = sprite_ ? nullptr : entity().getComponentInChildren<UIImage>();
}

}  // namespace engine
