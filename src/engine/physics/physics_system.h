#pragma once
// The 2D physics of the loaded scene on Box2D: one world without gravity,
// stepped every 0.02 s of game time, trigger and collision reports, and the
// queries game code asks (ray casts, point and circle overlaps).
//
//   auto* physics = world.system<PhysicsSystem>();
//   uint32_t mask = world.assets().layers().mask({"Obstacle", "EnemyUnit"});
//   RaycastHit hit = physics->raycast(from, to - from, range, mask, QueryTriggers::Ignore);
//   if (hit && hit.entity == target && hit.distance < range) ...
//
// How a step goes: the transforms are copied into the bodies (the transform
// is the truth wherever code or the path agent placed it), Box2D finds which
// pairs touch (with its solver only while a Dynamic body moves by velocity;
// otherwise its broad phase and narrow phase alone), the bodies that move by
// velocity are moved or copied back, and then, with Box2D no longer inside
// its step, the reports go out to the components of the entities concerned.
// Every body is a Box2D dynamic body, because Box2D makes
// no contact at all between two bodies that are not; bodies that must not be
// pushed are given a huge mass and put back after the step. Which pairs meet
// is the 32-bit layer matrix of assets/layers.json, applied by a contact
// filter (Box2D's own filter bits are 16-bit).
//
// A collider that is disabled, or whose entity is deactivated or destroyed,
// leaves every trigger area it was in at once (the areas that are still
// active hear of it); one that appears inside a trigger area enters it at the
// next step.
#include <cstdint>
#include <limits>
#include <memory>
#include <memory_resource>
#include <unordered_map>
#include <vector>

#include "engine/physics/collider_shape.h"
#include "engine/core/engine_system.h"
#include "engine/core/math.h"
#include "engine/physics/detail/physics_contacts.h"

class b2World;
class b2Body;
class b2Fixture;

namespace engine {

class Collider;
class Entity;
class Layers;
class Rigidbody2D;
class World;

enum class QueryTriggers { Include, Ignore };

struct RaycastHit {
    Collider* collider = nullptr;
    Entity* entity = nullptr;  // the entity that owns the collider
    Vec2 point;
    float distance = 0;        // from the ray's origin to the point
    explicit operator bool() const { return collider != nullptr; }
};

// The Box2D body of one entity: of a Rigidbody2D, or of scenery colliders.
struct PhysicsBody {
    Entity* entity = nullptr;
    Rigidbody2D* rigidbody = nullptr;  // none for scenery
    b2Body* body = nullptr;
    uint64_t syncedVersion = 0;  // the entity's transform version the body was placed at
    Vec2 stepStart;              // where the last step began
    int colliders = 0;
    uint32_t layerBits = 0;      // the layers its fixtures have had
};

class PhysicsSystem final : public EngineSystem {
public:
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

    explicit PhysicsSystem(World& world);
    ~PhysicsSystem() override;

    // The first collider along the ray within `length` (kUnlimited for no
    // end), on a layer of `layerMask`. Hits exactly at the end count, so the
    // caller decides with its own comparison. A ray of zero length or zero
    // direction is a point query: its first hit is overlapPoint's first.
    RaycastHit raycast(Vec2 origin, Vec2 direction, float length, uint32_t layerMask,
                       QueryTriggers triggers = QueryTriggers::Include);
    // Every collider along the ray, nearest first.
    std::vector<RaycastHit> raycastAll(Vec2 origin, Vec2 direction, float length, uint32_t layerMask,
                                       QueryTriggers triggers = QueryTriggers::Include);
    // The colliders that contain `point`, the one on top first: colliders of
    // bodies (units) before scenery (the field), a body's own collider before
    // its children's, then the smaller before the larger.
    std::vector<RaycastHit> overlapPoint(Vec2 point, uint32_t layerMask, QueryTriggers triggers = QueryTriggers::Include);
    // The colliders that overlap the circle, in the order they were created.
    std::vector<Collider*> overlapCircle(Vec2 center, float radius, uint32_t layerMask,
                                         QueryTriggers triggers = QueryTriggers::Include);

    // Every enabled collider of an active entity, in the order they were enabled.
    const std::vector<Collider*>& colliders() const { return colliders_; }
    b2World& box2d() { return *box2d_; }

    void onPhysicsStep(World& world, float stepSeconds) override;
    void onLayerChanged(Entity& entity) override;
    void onSceneUnloaded(World& world) override;

    // Called from the enable and disable hooks of colliders and bodies.
    void attach(Collider& collider);
    void detach(Collider& collider);
    void attach(Rigidbody2D& rigidbody);
    void detach(Rigidbody2D& rigidbody);

private:
    class LayerFilter;
    class PairFinder;

    const Layers& layers();
    bool shouldMeet(const b2Fixture& a, const b2Fixture& b);
    // Brings Box2D up to date with the entities: new colliders, shapes, moves.
    // Only bodies and colliders on a layer of the mask; the step syncs all.
    static constexpr uint32_t kAllLayers = ~0u;
    void sync(uint32_t layerMask = kAllLayers);
    void home(Collider& collider);
    void refreshShape(Collider& collider);
    void buildFixture(Collider& collider, bool reportUnusable);
    void dropFixture(Collider& collider);
    void unhome(Collider& collider);
    PhysicsBody& bodyFor(Entity& entity, Rigidbody2D* rigidbody);
    b2Body* createBox2dBody(const Entity& entity);
    static bool wantsOwnBody(const Collider& collider);
    static b2Body& box2dBodyOf(const Collider& collider);
    static void followEntity(Collider& collider);
    void releaseBody(PhysicsBody& body);
    void placeBody(PhysicsBody& body);
    void prepareForStep(PhysicsBody& body, float step);
    void finishStep(PhysicsBody& body, float step);
    void applyMass(PhysicsBody& body);
    void findTouches();
    void recreateWorld();

    const std::vector<TouchingPair>& touchingPairs();
    void deliver(const std::vector<Report>& reports);
    void send(const Report& report);

    // The hits, valid until the next query.
    const std::vector<RaycastHit>& castRay(Vec2 origin, Vec2 direction, float length, uint32_t layerMask,
                                           QueryTriggers triggers, bool all);
    // overlapPoint's hits, added to `hits`.
    void overlapPointInto(Vec2 point, uint32_t layerMask, QueryTriggers triggers, std::vector<RaycastHit>& hits);
    bool passes(const b2Fixture& fixture, uint32_t layerMask, QueryTriggers triggers) const;
    float rayLength(Vec2 origin, float length) const;

    World& world_;
    const Layers* layers_ = nullptr;
    std::unique_ptr<LayerFilter> filter_;
    std::unique_ptr<b2World> box2d_;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody2D*> rigidbodies_;
    // Each body in a map node of its own (which stays where it is), from a
    // pool so that bodies coming and going reuse the nodes.
    std::pmr::unsynchronized_pool_resource bodyNodes_;
    std::pmr::unordered_map<const Entity*, PhysicsBody> bodyOf_{&bodyNodes_};  // look-up only
    std::vector<PhysicsBody*> bodies_;                                          // in creation order
    ContactTracker contacts_;
    std::vector<TouchingPair> touching_;  // kept to spare allocations
    ColliderShape shapeNow_;       // a collider's present shape, likewise
    std::vector<Report> spareLeaves_;
    std::vector<RaycastHit> rayHits_;  // of the last ray cast
    std::vector<Collider*> found_;     // by the last point query
};

}  // namespace engine
