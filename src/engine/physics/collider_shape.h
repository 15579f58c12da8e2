#pragma once
// The outline of a collider, a circle or a convex polygon, and the maps that
// carry it from a collider's own entity into its body's space or the world.
#include <optional>
#include <span>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Entity;

struct ColliderShape {
    enum class Kind { Circle, Polygon };
    Kind kind = Kind::Circle;
    Vec2 center;               // circles
    float radius = 0;          // circles
    std::vector<Vec2> points;  // polygons: a convex outline, in order
    friend bool operator==(const ColliderShape&, const ColliderShape&) = default;

    static ColliderShape circle(Vec2 center, float radius) { return {Kind::Circle, center, radius, {}}; }
    static ColliderShape polygon(std::vector<Vec2> points) { return {Kind::Polygon, {}, 0, std::move(points)}; }
    // Become that shape, keeping the storage of the points for reuse.
    void setCircle(Vec2 center, float radius);
    void setPolygon(std::span<const Vec2> points);
    // Circles become a polygon of `segments` sides drawn around them (so the
    // polygon covers the circle); polygons stay as they are (and a shape
    // about to go hands its points over).
    std::vector<Vec2> outline(int segments) const&;
    std::vector<Vec2> outline(int segments) &&;
};

// A 2D affine map: p -> x * p.x + y * p.y + t.
struct Affine2 {
    Vec2 x{1, 0}, y{0, 1}, t;

    Vec2 apply(Vec2 p) const { return x * p.x + y * p.y + t; }
    // This map followed by `outer`.
    Affine2 then(const Affine2& outer) const;
    // The largest factor by which the map stretches a length (scales a circle's radius).
    float maxStretch() const;

    static Affine2 scale(Vec2 s) { return {{s.x, 0}, {0, s.y}, {}}; }
    // Scale, then rotation, then translation of the entity's local transform.
    static Affine2 local(const Entity& e);
};

// Maps the shape: a shape just made is carried over without a copy.
ColliderShape transformShape(ColliderShape shape, const Affine2& map);
// Maps the shape where it lies, keeping the storage of its points.
void transformShapeInPlace(ColliderShape& shape, const Affine2& map);

// From `e`'s space to the space of the body carried by `bodyEntity` (`e`
// itself or an ancestor): the local transforms in between and the body
// entity's world scale, but not its world position and rotation, which the
// body carries. None when `bodyEntity` is neither `e` nor above it.
std::optional<Affine2> mapToBody(const Entity& e, const Entity& bodyEntity);
// From `e`'s space to the world.
Affine2 mapToWorld(const Entity& e);

// A polygon that Box2D accepts: 3 to 8 points of a convex outline with area.
bool isUsableConvexPolygon(const std::vector<Vec2>& points);

}  // namespace engine
