#pragma once
// Declarations of the core's classes, for headers that name them only by
// reference or pointer.
namespace engine {

class Clock;
class Component;
class EngineSystem;
class Entity;
class Random;
class World;
class WorldParts;
struct EntityRef;
struct RegisteredType;
template <typename T>
struct Ref;

}  // namespace engine
