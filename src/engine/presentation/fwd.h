#pragma once
// Declarations of the presentation module's classes, for headers that name them
// only by reference or pointer.
namespace engine {

class BackControl;
class Presentation;

}  // namespace engine
