#pragma once
// Declarations of the ui module's classes, for headers that name them
// only by reference or pointer.
namespace engine {

class Button;
class Canvas;
class HealthBar;
class UIElement;
class UIImage;
class UIText;
struct UIPlacement;

}  // namespace engine
