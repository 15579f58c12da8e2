#pragma once
// Declarations of the physics layer's classes, for headers that name them
// only by reference or pointer.
namespace engine {

class BoxCollider2D;
class CircleCollider2D;
class Collider;
class PhysicsListener;
class PhysicsSystem;
class PolygonCollider2D;
class Rigidbody2D;
class TriggerStayListener;
class TriggerVolume3D;

}  // namespace engine
