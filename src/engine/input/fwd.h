#pragma once
// Declarations of the input module's classes, for headers that name them
// only by reference or pointer.
namespace engine {

class Input;
class InputScript;
struct Touch;

}  // namespace engine
