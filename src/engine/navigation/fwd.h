#pragma once
// Declarations of the navigation module's classes, for headers that name them
// only by reference or pointer.
namespace engine {

class NavField;
class NavMesh;
class NavigationSystem;
class PathAgent;
struct NavFieldShape;

}  // namespace engine
