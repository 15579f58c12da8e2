#pragma once
// Small value types shared by the engine and the game. The field lies in the
// x-y plane; z only orders drawing. Angles are degrees unless a name says rad.
#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    // Constructors, not only an aggregate: clang 14 cannot build an aggregate
    // from parentheses (Vec2(x, y), emplace_back(x, y)), which C++20 allows.
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend Vec2 operator*(float s, Vec2 a) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2, Vec2) = default;
    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Zero for vectors too short to have a direction (as game engines do).
    Vec2 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vec2{x / m, y / m} : Vec2{};
    }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    Vec3() = default;
    Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like engine vectors
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vec3 operator*(float s, Vec3 a) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vec3, Vec3) = default;
    Vec2 xy() const { return {x, y}; }
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vec3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vec3{x / m, y / m, z / m} : Vec3{};
    }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Color, Color) = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
};

// A rotation about z only, as a unit quaternion (w, z); enough for a top-down
// field, and what angle comparisons between rotations are defined on.
struct Quat {
    float w = 1, z = 0;
    static Quat fromZ(float degrees) {
        float half = degrees * 0.017453292f * 0.5f;
        return {std::cos(half), std::sin(half)};
    }
    float eulerZ() const;  // in [0, 360)
    static float dot(Quat a, Quat b) { return a.w * b.w + a.z * b.z; }
};

// Normalises an angle to [0, 360).
inline float wrapDegrees360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

inline float Quat::eulerZ() const { return wrapDegrees360(2.0f * std::atan2(z, w) * 57.29578f); }

inline Vec2 rotateDegrees(Vec2 v, float degrees) {
    float rad = degrees * 0.017453292f;
    float c = std::cos(rad), s = std::sin(rad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace engine
