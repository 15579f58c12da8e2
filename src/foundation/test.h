#pragma once
// The interval runner that drives every unit's re-evaluation, and short-lived
// marks drawn on the field. The routines returned here are started by the
// caller on one of its own components and end with that component's entity.
//
//   startRoutine(Test::ActiveOnIntervals([this] { manageHero(); }, 0.05f));
#include <functional>

#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace engine {
class Entity;
class LineRenderer;
class World;
}  // namespace engine

namespace game {

struct Test {
    // Calls `func` every `interval` seconds of game time, for ever; the first
    // call one interval after the start. Each wait begins after the previous
    // call, so a pause (time scale 0) holds the runner without a burst after it.
    static engine::Routine ActiveOnIntervals(std::function<void()> func, float interval);

    // A circle outline around `pos` for `duration` seconds of game time, in
    // `world` (the starting component's).
    static engine::Routine MarkCircleAtPos(engine::World& world, engine::Vec3 pos, float duration);
    static engine::Routine MarkCircleAtPos(engine::World& world, engine::Vec3 pos, float duration, float radius,
                                           float lineWidth, engine::Color color);

    // A closed outline of 361 points in the container's own space, starting
    // at the top and running clockwise.
    static engine::LineRenderer& DrawCircle(engine::Entity& container, float radius, float lineWidth);
    static engine::LineRenderer& DrawCircle(engine::Entity& container, float radius, float lineWidth,
                                            engine::Color color);

    // A round marker, `size` units across.
    static engine::Entity& CreateASphre(engine::World& world, engine::Vec3 pos);
    static engine::Entity& CreateASphre(engine::World& world, engine::Vec3 pos, engine::Color color);
    static engine::Entity& CreateASphre(engine::World& world, engine::Vec3 pos, float size);
    static engine::Entity& CreateASphre(engine::World& world, engine::Vec3 pos, engine::Color color, float size);

    // Tints `target`'s renderer, which it must have.
    static void SetTargetColor(engine::Entity& target, engine::Color color);

    // A line for the engine's debug views. The engine has none in the game,
    // so nothing is drawn.
    static void DrawLine(engine::Vec3 pos1, engine::Vec3 pos2);
    static void DrawLine(engine::Vec3 pos1, engine::Vec3 pos2, engine::Color color);
};

}  // namespace game
