// The physics system's queries: ray casts, point and circle overlaps. Each
// first brings Box2D up to date, so it sees colliders enabled, moved or
// reshaped since the last step.
#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>
#include <tuple>

#include "engine/physics/collider.h"
#include "engine/core/entity.h"
#include "engine/data/layers.h"
#include "engine/physics/detail/physics_box2d.h"
#include "engine/physics/physics_system.h"

namespace engine {

namespace {
// How far past its end a ray still counts a hit, so that a collider lying
// exactly at the end is not lost to float rounding.
constexpr float kRayEndTolerance = 1e-4f;

// Half the absolute sum of the edge cross products, so winding does not matter: a 2 by 1 box sums
// to 4 and yields 2.
float area(const ColliderShape& s) {
    if (s.kind == ColliderShape::Kind::Circle) return 3.14159265f * s.radius * s.radius;
    float twice = 0;
    for (size_t i = 0; i < s.points.size(); ++i) {
        Vec2 a = s.points[i], b = s.points[(i + 1) % s.points.size()];
        twice += a.x * b.y - a.y * b.x;
    }
    return std::abs(twice) * 0.5f;
}

// Takes the fixtures along a ray that `passes` lets through.
template <class Passes>
class RayCollector final : public b2RayCastCallback {
public:
    RayCollector(const Passes& passes, float length, bool all, std::vector<RaycastHit>& hits)
        : passes_(passes), length_(length), all_(all), hits_(hits) {}
    // Box2D calls this in no order of distance, and the return value steers the cast: -1 skips the
    // fixture, 1 goes on at full length, and a fraction shortens the ray to that point. The
    // fraction is relative to the length actually cast, so with length_ 8 a fraction of 0.25 means
    // a distance of 2.
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2&, float fraction) override {
        if (!passes_(*fixture)) return -1;  // as if it were not there
        Collider& c = colliderOf(*fixture);
        hits_.push_back({&c, &c.entity(), fromB2(point), fraction * length_});
        return all_ ? 1.0f : fraction;  // for the first hit only, look no further than this one
    }

private:
    // Held by reference, so the predicate must outlive the collector; callers keep theirs in a
    // named local.
    const Passes& passes_;
    float length_;
    bool all_;
    std::vector<RaycastHit>& hits_;
};

// Takes the colliders of the fixtures in a box that `keep` keeps.
template <class Keep>
class AabbCollector final : public b2QueryCallback {
public:
    AabbCollector(const Keep& keep, std::vector<Collider*>& found) : keep_(keep), found_(found) {}
    bool ReportFixture(b2Fixture* fixture) override {
        // The box query only proposes candidates by bounding box; the exact shape test is up to
        // `keep_`.
        if (keep_(*fixture)) found_.push_back(&colliderOf(*fixture));
        return true;
    }

private:
    const Keep& keep_;
    std::vector<Collider*>& found_;
};

void sortByDistance(std::vector<RaycastHit>& hits) {
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        // Equal distances fall back to the serial, so that the order does not depend on how Box2D
        // walks its tree.
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->serial() < b.collider->serial();
    });
}
}  // namespace

bool PhysicsSystem::passes(const b2Fixture& fixture, uint32_t layerMask, QueryTriggers triggers) const {
    if (triggers == QueryTriggers::Ignore && fixture.IsSensor()) return false;
    return (Layers::bit(colliderOf(fixture).entity().layer()) & layerMask) != 0;
}

// The unlimited case reads the boxes of the fixtures, so sync must have run before it. Each
// fixture here is one circle or polygon, hence child 0. The extra 1 takes the ray beyond the last
// corner and keeps its length above zero in an empty world, as Box2D needs a ray with some length.
float PhysicsSystem::rayLength(Vec2 origin, float length) const {
    if (std::isfinite(length)) return length + kRayEndTolerance;
    // Unlimited: just past the farthest collider.
    float farthest = 0;
    for (const b2Body* b = box2d_->GetBodyList(); b; b = b->GetNext())
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            const b2AABB& box = f->GetAABB(0);
            for (Vec2 corner : {Vec2{box.lowerBound.x, box.lowerBound.y}, Vec2{box.upperBound.x, box.upperBound.y},
                                Vec2{box.lowerBound.x, box.upperBound.y}, Vec2{box.upperBound.x, box.lowerBound.y}})
                farthest = std::max(farthest, (corner - origin).magnitude());
        }
    return farthest + 1;
}

const std::vector<RaycastHit>& PhysicsSystem::castRay(Vec2 origin, Vec2 direction, float length, uint32_t layerMask,
                                                      QueryTriggers triggers, bool all) {
    // The buffer is shared by all casts, so the returned reference holds only until the next one;
    // the public methods copy out of it.
    rayHits_.clear();
    Vec2 unit = direction.normalized();
    // Without a direction or a positive length there is no ray to cast, and the query becomes a
    // point overlap at the origin. Writing the test as a negation sends a NaN length here too.
    if (unit == Vec2{} || !(length > 0)) {
        overlapPointInto(origin, layerMask, triggers, rayHits_);
    } else {
        sync(layerMask);
        float castLength = rayLength(origin, length);
        auto passing = [&](const b2Fixture& f) { return passes(f, layerMask, triggers); };
        RayCollector collector(passing, castLength, all, rayHits_);
        box2d_->RayCast(&collector, toB2(origin), toB2(origin + unit * castLength));
        sortByDistance(rayHits_);
    }
    // A cast for the first hit can still collect several: one found at fraction 0.6 is kept when a
    // nearer one at 0.2 turns up later. Sorting has put the nearest in front, so cutting to one
    // keeps the right hit.
    if (!all && rayHits_.size() > 1) rayHits_.resize(1);
    return rayHits_;
}

RaycastHit PhysicsSystem::raycast(Vec2 origin, Vec2 direction, float length, uint32_t layerMask, QueryTriggers triggers) {
    const std::vector<RaycastHit>& hits = castRay(origin, direction, length, layerMask, triggers, false);
    return hits.empty() ? RaycastHit{} : hits.front();
}

std::vector<RaycastHit> PhysicsSystem::raycastAll(Vec2 origin, Vec2 direction, float length, uint32_t layerMask,
                                                  QueryTriggers triggers) {
    return castRay(origin, direction, length, layerMask, triggers, true);
}

std::vector<RaycastHit> PhysicsSystem::overlapPoint(Vec2 point, uint32_t layerMask, QueryTriggers triggers) {
    std::vector<RaycastHit> hits;
    overlapPointInto(point, layerMask, triggers, hits);
    return hits;
}

// Appends to `hits` without clearing it, so the caller passes an empty list. `found_` is scratch
// storage reused between calls.
void PhysicsSystem::overlapPointInto(Vec2 point, uint32_t layerMask, QueryTriggers triggers,
                                     std::vector<RaycastHit>& hits) {
    sync(layerMask);
    b2Vec2 p = toB2(point);
    auto inside = [&](const b2Fixture& f) { return passes(f, layerMask, triggers) && f.TestPoint(p); };
    found_.clear();
    AabbCollector collector(inside, found_);
    b2AABB box;
    // A tiny box around the point is enough to find candidates, since TestPoint makes the
    // decision.
    box.lowerBound = p - b2Vec2(b2_epsilon, b2_epsilon);
    box.upperBound = p + b2Vec2(b2_epsilon, b2_epsilon);
    box2d_->QueryAABB(&collector, box);

    // The one on top first: a unit over the field it stands on.
    auto rank = [](const Collider& c) {
        // Compared left to right, with false before true: colliders of a rigidbody come before
        // scenery, those on the body's own entity before those on its children, then smaller
        // before larger, then by serial. On one body entity, a circle of radius 0.5 (area 0.785)
        // precedes a box of 1 by 1. `body_` is set here because sync homes every collider that has
        // none.
        bool scenery = !c.body_->rigidbody;
        bool onChild = &c.entity() != c.body_->entity;
        return std::make_tuple(scenery, onChild, area(c.bodyShape_), c.serial());
    };
    std::sort(found_.begin(), found_.end(), [&](const Collider* a, const Collider* b) { return rank(*a) < rank(*b); });
    for (Collider* c : found_) hits.push_back({c, &c->entity(), point, 0});
}

std::vector<Collider*> PhysicsSystem::overlapCircle(Vec2 center, float radius, uint32_t layerMask,
                                                    QueryTriggers triggers) {
    sync(layerMask);
    b2CircleShape probe;
    probe.m_p = toB2(center);
    // A negative radius counts as zero, which leaves a probe of a single point.
    probe.m_radius = std::max(radius, 0.0f);
    // The probe's center is already in world coordinates, so it needs no transform, while each
    // fixture's shape is placed by its body.
    b2Transform identity;
    identity.SetIdentity();
    auto overlaps = [&](const b2Fixture& f) {
        return passes(f, layerMask, triggers) &&
               b2TestOverlap(&probe, 0, f.GetShape(), 0, identity, f.GetBody()->GetTransform());
    };
    std::vector<Collider*> found;
    AabbCollector collector(overlaps, found);
    b2AABB box;
    box.lowerBound = probe.m_p - b2Vec2(probe.m_radius, probe.m_radius);
    box.upperBound = probe.m_p + b2Vec2(probe.m_radius, probe.m_radius);
    box2d_->QueryAABB(&collector, box);
    // The order is by serial, not by distance from the center, so equal scenes give equal lists.
    std::sort(found.begin(), found.end(), [](const Collider* a, const Collider* b) { return a->serial() < b->serial(); });
    return found;
}

}  // namespace engine
