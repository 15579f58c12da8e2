#pragma once
// An animator plays an animation controller (anim_controller.h) on its
// entity: named bool, integer and trigger parameters drive transitions
// between states; a state's frames go to the sprite renderer (or UI image) of
// the entity or its children, its tint to their colour; animation events call
// operations of components on the entity. Advances in scaled game time in the
// presentation step, after the frame hooks.
//
//   animator->setBool("IsMoving", true);
//   animator->setInteger("Direction", 2);
//   animator->setTrigger("Attack");
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/animation/anim_controller.h"
#include "engine/core/component.h"

namespace engine {

class SpriteRenderer;
class UIImage;

class Animator : public Component {
public:
    std::shared_ptr<AnimatorController> controller;
    static const FieldTable<Animator> fields;

    // Unknown names and parameters of another kind are logged as errors.
    void setBool(std::string_view name, bool value);
    void setInteger(std::string_view name, int value);
    // A trigger stays set until a transition uses it.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool getBool(std::string_view name) const;
    int getInteger(std::string_view name) const;

    // The state playing now; empty without a controller.
    std::string_view currentState() const;
    // Whether the state playing now is marked by the state behaviour T.
    template <typename T>
    bool inStateMarkedBy() const {
        return inStateMarkedBy(typeid(T));
    }
    bool inStateMarkedBy(std::type_index behaviour) const;
    // Seconds into the current state's clip.
    double stateTime() const { return time_; }

    // One step of `seconds`: events of the clip, then at most one transition,
    // then the frame and tint of the state it is in.
    void advance(double seconds);

    void onCreate() override;

private:
    int* slot(std::string_view name, AnimParameterKind kind, const char* use);
    const int* slot(std::string_view name) const;
    bool conditionsHold(const AnimTransition& t) const;
    bool exitTimeReached(const AnimTransition& t) const;
    void enter(int state);
    void fireEvents(double from, double to);
    void applyFrame();
    void findTarget();

    std::map<std::string, int, std::less<>> values_;
    std::vector<int*> slots_;  // into values_, by the controller's parameter index
    int state_ = -1;
    double time_ = 0;
    bool fresh_ = true;  // events at time 0 fire on the first step in a state
    // Where frames go, found again only when the entity's tree changed: the
    // search was a type test of every component of the unit every frame.
    SpriteRenderer* sprite_ = nullptr;
    UIImage* image_ = nullptr;
    uint64_t targetTree_ = ~uint64_t{0};
};

}  // namespace engine
