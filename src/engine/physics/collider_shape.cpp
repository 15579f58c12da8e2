/*
 * Carries collider outlines from the space of their entity into that of a body or the world. Local
 * transforms are chained from the entity upward into one Affine2, which then maps a circle's
 * center and radius or the points of a polygon. A circle stays a circle even under uneven scaling,
 * so its radius takes a single factor. The convexity check belongs after the mapping, since scale
 * can flatten an outline that was usable before.
 */
#include "engine/physics/collider_shape.h"

#include <algorithm>
#include <box2d/b2_common.h>
#include <box2d/b2_settings.h>
#include <cmath>

#include "engine/core/entity.h"

namespace engine {

void ColliderShape::setCircle(Vec2 at, float r) {
    kind = Kind::Circle;
    center = at;
    radius = r;
    points.clear();
}

void ColliderShape::setPolygon(std::span<const Vec2> outline) {
    kind = Kind::Polygon;
    center = {};
    radius = 0;
    points.assign(outline.begin(), outline.end());
}

std::vector<Vec2> ColliderShape::outline(int segments) && {
    if (kind == Kind::Polygon) return std::move(points);
    return static_cast<const ColliderShape&>(*this).outline(segments);
}

std::vector<Vec2> ColliderShape::outline(int segments) const& {
    if (kind == Kind::Polygon) return points;
    // Vertices on a slightly larger circle, so that the edges lie outside the circle.
    float step = 6.2831853f / static_cast<float>(segments);
    // With 8 segments and radius 1, the cosine of 22.5 degrees is about 0.924, so vertices sit at
    // 1.082 and edge midpoints at 1. It takes at least 3 segments: with 2 the cosine is nearly
    // zero.
    float outer = radius / std::cos(step * 0.5f);
    std::vector<Vec2> out;
    out.reserve(segments);
    for (int i = 0; i < segments; ++i) {
        float a = step * static_cast<float>(i);
        out.push_back(center + Vec2{std::cos(a), std::sin(a)} * outer);
    }
    return out;
}

Affine2 Affine2::then(const Affine2& outer) const {
    auto linear = [&](Vec2 v) { return outer.x * v.x + outer.y * v.y; };
    return {linear(x), linear(y), outer.apply(t)};
}

float Affine2::maxStretch() const { return std::max(x.magnitude(), y.magnitude()); }

Affine2 Affine2::local(const Entity& e) {
    Vec3 s = e.localScale();
    Vec2 xAxis = rotateDegrees({s.x, 0}, e.localRotation());
    Vec2 yAxis = rotateDegrees({0, s.y}, e.localRotation());
    return {xAxis, yAxis, e.localPosition().xy()};
}

ColliderShape transformShape(ColliderShape shape, const Affine2& map) {
    transformShapeInPlace(shape, map);
    return shape;
}

void transformShapeInPlace(ColliderShape& shape, const Affine2& map) {
    if (shape.kind == ColliderShape::Kind::Circle) {
        shape.setCircle(map.apply(shape.center), shape.radius * map.maxStretch());
        return;
    }
    for (Vec2& p : shape.points) p = map.apply(p);
}

namespace {
Vec2 worldScale(const Entity& e) {
    Vec2 s{1, 1};
    for (const Entity* at = &e; at; at = at->parent()) s = {s.x * at->localScale().x, s.y * at->localScale().y};
    return s;
}
}  // namespace

std::optional<Affine2> mapToBody(const Entity& e, const Entity& bodyEntity) {
    Affine2 map;
    const Entity* at = &e;
    // Innermost first, so each parent's transform acts on the result of its child's. If both
    // entities are the same, nothing is chained and just the world scale remains.
    for (; at && at != &bodyEntity; at = at->parent()) map = map.then(Affine2::local(*at));
    if (!at) return std::nullopt;
    // A Box2D body has a position and an angle but no scale, so the scale has to go into the shape
    // itself.
    return map.then(Affine2::scale(worldScale(bodyEntity)));
}

Affine2 mapToWorld(const Entity& e) {
    Affine2 map;
    for (const Entity* at = &e; at; at = at->parent()) map = map.then(Affine2::local(*at));
    return map;
}

bool isUsableConvexPolygon(const std::vector<Vec2>& points) {
    size_t n = points.size();
    if (n < 3 || n > static_cast<size_t>(b2_maxPolygonVertices)) return false;
    auto cross = [](Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; };
    float area = 0;
    int turnSign = 0;
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = points[i], b = points[(i + 1) % n], c = points[(i + 2) % n];
        if ((b - a).sqrMagnitude() < b2_linearSlop * b2_linearSlop) return false;
        area += cross(a, b);
        float turn = cross(b - a, c - b);
        int sign = turn > 0 ? 1 : turn < 0 ? -1 : 0;
        // Corners must all turn the same way, but either way will do, so a mirrored outline
        // passes. A straight corner has turn 0 and decides nothing.
        if (sign != 0 && turnSign != 0 && sign != turnSign) return false;
        if (sign != 0) turnSign = sign;
    }
    return std::abs(area) * 0.5f > b2_linearSlop * b2_linearSlop;
}

}  // namespace engine
