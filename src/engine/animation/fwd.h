#pragma once
// Declarations of the animation module's classes, for headers that name them
// only by reference or pointer.
namespace engine {

class Animator;
class AnimatorController;
class TweenRunner;
struct TweenHandle;

}  // namespace engine
