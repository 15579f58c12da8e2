#pragma once
// Small conversions between the engine's types and Box2D's, shared by the
// physics system's files. Each fixture's user data is its Collider.
#include <box2d/b2_fixture.h>
#include <box2d/b2_math.h>

#include "engine/physics/collider.h"
#include "engine/core/math.h"

namespace engine {

inline b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 fromB2(const b2Vec2& v) { return {v.x, v.y}; }
inline Collider& colliderOf(const b2Fixture& fixture) {
    return *reinterpret_cast<Collider*>(const_cast<b2Fixture&>(fixture).GetUserData().pointer);
}

}  // namespace engine
