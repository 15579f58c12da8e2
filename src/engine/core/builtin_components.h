#pragma once
namespace engine {
class Registry;
class World;
// Registers the engine's own components (colliders, bodies, agents, sprites,
// UI, audio...) under the names scene files use.
void registerEngineComponents(Registry& registry);
// Gives a new World its built-in systems (physics, presentation).
void installBuiltinSystems(World& world);

// Each engine piece registers its own components and installs its system.
void registerPhysicsComponents(Registry& registry);
void installPhysics(World& world);
void registerNavigationComponents(Registry& registry);
void installNavigation(World& world);
void registerPresentationComponents(Registry& registry);
void installPresentation(World& world);
}  // namespace engine
