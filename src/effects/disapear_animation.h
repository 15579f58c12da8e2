#pragma once
// Marks the animation state in which an effect disappears (its clip's last
// frame calls Disapear.selfDestroy): a state behaviour without code of its
// own. Animation controllers name it in a state's "behaviours", and
// Animator::inStateMarkedBy<DisapearAnimation>() tells whether an animator
// plays such a state.
namespace game {

class DisapearAnimation {};

}  // namespace game
