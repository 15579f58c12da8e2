#include "engine/physics/physics_system.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <fmt/format.h>
#include <utility>

#include "engine/data/assets.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_listener.h"
#include "engine/core/entity.h"
#include "engine/data/layers.h"
#include "engine/core/log.h"
#include "engine/physics/detail/physics_box2d.h"
#include "engine/physics/rigidbody.h"
#include "engine/core/world.h"

namespace engine {

namespace {
// Bodies the solver must not push get this mass, so that a Dynamic body
// meeting them stops as at a wall; they are put back after each step anyway.
constexpr float kImmovableMass = 1e6f;
constexpr int32 kVelocityIterations = 8;
constexpr int32 kPositionIterations = 3;
constexpr float kRadiansPerDegree = 0.017453292f;

bool movesBySolver(const PhysicsBody& b) {
    return b.rigidbody && b.rigidbody->movesByVelocity() && b.rigidbody->bodyType() == BodyType::Dynamic;
}

bool movesByOwnVelocity(const PhysicsBody& b) {
    return b.rigidbody && b.rigidbody->movesByVelocity() && b.rigidbody->bodyType() == BodyType::Kinematic;
}
}  // namespace

// Decides contacts with the game's 32-bit layer matrix, and keeps scenery
// from meeting scenery.
class PhysicsSystem::LayerFilter final : public b2ContactFilter {
public:
    explicit LayerFilter(PhysicsSystem& physics) : physics_(physics) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return physics_.shouldMeet(*a, *b); }

private:
    PhysicsSystem& physics_;
};

// Hands Box2D only the pairs that may meet. Its own AddPair walks a body's
// whole contact list before it asks the filter, for every pair the broad
// phase finds again, and in a crowd most of those never meet (a sensing
// circle over the shots): at 200 units the walks were a third of a frame.
// What it passes on, Box2D decides as before.
class PhysicsSystem::PairFinder {
public:
    PairFinder(PhysicsSystem& physics, b2ContactManager& pairs) : physics_(physics), pairs_(pairs) {}
    void AddPair(void* proxyA, void* proxyB) {
        const b2Fixture& a = *static_cast<b2FixtureProxy*>(proxyA)->fixture;
        const b2Fixture& b = *static_cast<b2FixtureProxy*>(proxyB)->fixture;
        if (a.GetBody() != b.GetBody() && physics_.shouldMeet(a, b)) pairs_.AddPair(proxyA, proxyB);
    }

private:
    PhysicsSystem& physics_;
    b2ContactManager& pairs_;
};

PhysicsSystem::PhysicsSystem(World& world) : world_(world), filter_(std::make_unique<LayerFilter>(*this)) {
    recreateWorld();
}

PhysicsSystem::~PhysicsSystem() = default;

const Layers& PhysicsSystem::layers() {
    if (!layers_) layers_ = &world_.assets().layers();
    return *layers_;
}

bool PhysicsSystem::shouldMeet(const b2Fixture& a, const b2Fixture& b) {
    const Collider& ca = colliderOf(a);
    const Collider& cb = colliderOf(b);
    // Two pieces of scenery never push each other, but a trigger area hears
    // of whatever enters it, body or not.
    if (!ca.body_->rigidbody && !cb.body_->rigidbody && !a.IsSensor() && !b.IsSensor()) return false;
    // A trigger area on a Box2D body of its own is still part of its body.
    if (ca.body_ == cb.body_) return false;
    return layers().meet(ca.entity().layer(), cb.entity().layer());
}

void PhysicsSystem::recreateWorld() {
    auto fresh = std::make_unique<b2World>(b2Vec2(0, 0));
    fresh->SetContactFilter(filter_.get());
    // A body at rest must keep its contacts up to date (a trigger area that
    // nothing moves still has to see what walks in).
    fresh->SetAllowSleeping(false);
    for (Collider* c : colliders_) {
        c->fixture_ = nullptr;
        c->body_ = nullptr;
        c->ownBody_ = nullptr;
        c->shapeChanged_ = true;
    }
    bodies_.clear();
    bodyOf_.clear();
    box2d_ = std::move(fresh);
    for (Rigidbody2D* rb : rigidbodies_) bodyFor(rb->entity(), rb);
}

// ---------------------------------------------------------------- membership

void PhysicsSystem::attach(Collider& c) {
    c.physics_ = this;
    c.body_ = nullptr;
    c.fixture_ = nullptr;
    c.shapeChanged_ = true;
    colliders_.push_back(&c);
}

void PhysicsSystem::detach(Collider& c) {
    unhome(c);
    c.physics_ = nullptr;
    std::erase(colliders_, &c);
    // A handler may disable another collider, which then takes a list of its own.
    std::vector<Report> leaves = std::move(spareLeaves_);
    contacts_.remove(c, leaves);
    deliver(leaves);
    spareLeaves_ = std::move(leaves);
}

void PhysicsSystem::attach(Rigidbody2D& rb) {
    rb.physics_ = this;
    rb.velocitySet_ = true;
    rigidbodies_.push_back(&rb);
    PhysicsBody& body = bodyFor(rb.entity(), &rb);
    // The colliders at and below its entity belong to it now, unless a
    // nearer body holds them.
    for (Collider* c : colliders_) {
        if (!c->body_ || c->body_ == &body) continue;
        const Entity& holder = *c->body_->entity;
        bool nearerBody = c->body_->rigidbody && holder.isDescendantOf(rb.entity());
        bool below = &c->entity() == &rb.entity() || c->entity().isDescendantOf(rb.entity());
        if (below && !nearerBody) unhome(*c);
    }
}

void PhysicsSystem::detach(Rigidbody2D& rb) {
    rb.physics_ = nullptr;
    std::erase(rigidbodies_, &rb);
    auto it = bodyOf_.find(&rb.entity());
    if (it == bodyOf_.end()) return;
    PhysicsBody& body = it->second;
    // Its colliders find their new body at the next sync.
    for (Collider* c : colliders_)
        if (c->body_ == &body) unhome(*c);
    releaseBody(body);
}

PhysicsBody& PhysicsSystem::bodyFor(Entity& entity, Rigidbody2D* rigidbody) {
    auto [it, fresh] = bodyOf_.try_emplace(&entity);
    PhysicsBody& slot = it->second;
    if (fresh) {
        slot.entity = &entity;
        slot.body = createBox2dBody(entity);
        slot.syncedVersion = entity.transformVersion();
        slot.stepStart = entity.position().xy();
        bodies_.push_back(&slot);
    }
    if (rigidbody) slot.rigidbody = rigidbody;
    return slot;
}

b2Body* PhysicsSystem::createBox2dBody(const Entity& entity) {
    b2BodyDef def;
    def.type = b2_dynamicBody;  // Box2D makes no contact between two bodies that are not dynamic
    def.fixedRotation = true;   // the entity's rotation is the truth
    def.position = toB2(entity.position().xy());
    def.angle = entity.rotation() * kRadiansPerDegree;
    return box2d_->CreateBody(&def);
}

void PhysicsSystem::releaseBody(PhysicsBody& body) {
    box2d_->DestroyBody(body.body);
    std::erase(bodies_, &body);
    bodyOf_.erase(body.entity);  // destroys `body`
}

void PhysicsSystem::home(Collider& c) {
    PhysicsBody* body = nullptr;
    for (Entity* e = &c.entity(); e && !body; e = e->parent()) {
        auto it = bodyOf_.find(e);
        if (it != bodyOf_.end() && it->second.rigidbody) body = &it->second;
    }
    if (!body) body = &bodyFor(c.entity(), nullptr);
    placeBody(*body);  // a query may have passed it by while it had nothing to find
    c.body_ = body;
    ++body->colliders;
    if (wantsOwnBody(c)) c.ownBody_ = createBox2dBody(c.entity());
    c.fixture_ = nullptr;
    c.bodyShape_ = {};
    refreshShape(c);
}

void PhysicsSystem::unhome(Collider& c) {
    if (!c.body_) return;
    dropFixture(c);
    if (c.ownBody_) box2d_->DestroyBody(c.ownBody_);
    c.ownBody_ = nullptr;
    PhysicsBody& body = *c.body_;
    c.body_ = nullptr;
    c.shapeChanged_ = true;
    if (--body.colliders == 0 && !body.rigidbody) releaseBody(body);
}

// ---------------------------------------------------------------- shapes

// A trigger area below the entity of its body gets a Box2D body of its own
// that follows its entity: Box2D walks a body's whole contact list for each
// pair it finds, and a unit's sensing circles reach far, so on the unit's own
// body they would make every unit's list long. It meets what it would meet
// on its body (and not the rest of its body), since a trigger area pushes
// nothing.
bool PhysicsSystem::wantsOwnBody(const Collider& c) {
    return c.isTrigger() && c.body_->rigidbody && &c.entity() != c.body_->entity;
}

b2Body& PhysicsSystem::box2dBodyOf(const Collider& c) { return c.ownBody_ ? *c.ownBody_ : *c.body_->body; }

void PhysicsSystem::followEntity(Collider& c) {
    b2Vec2 at = toB2(c.entity().position().xy());
    float angle = c.entity().rotation() * kRadiansPerDegree;
    if (c.ownBody_->GetPosition() != at || c.ownBody_->GetAngle() != angle) c.ownBody_->SetTransform(at, angle);
}

void PhysicsSystem::refreshShape(Collider& c) {
    std::optional<Affine2> map = mapToBody(c.entity(), *c.body_->entity);
    if (!map || wantsOwnBody(c) != (c.ownBody_ != nullptr)) {  // moved under another parent, or trigger flag switched
        unhome(c);
        home(c);
        return;
    }
    if (c.ownBody_) {
        followEntity(c);
        map = mapToBody(c.entity(), c.entity());
    }
    bool authoredChange = c.shapeChanged_;
    c.shapeChanged_ = false;
    c.syncedVersion_ = c.entity().transformVersion();
    c.writeLocalShape(shapeNow_);
    transformShapeInPlace(shapeNow_, *map);
    bool unchanged = c.fixture_ && shapeNow_ == c.bodyShape_ && c.fixture_->IsSensor() == c.isTrigger();
    if (unchanged) return;
    dropFixture(c);
    std::swap(c.bodyShape_, shapeNow_);
    buildFixture(c, authoredChange);
}

void PhysicsSystem::buildFixture(Collider& c, bool reportUnusable) {
    const ColliderShape& s = c.bodyShape_;
    b2CircleShape circle;
    b2PolygonShape polygon;
    b2FixtureDef def;
    if (s.kind == ColliderShape::Kind::Circle) {
        if (!(s.radius > 0)) return;  // a circle of no size touches nothing
        circle.m_p = toB2(s.center);
        circle.m_radius = s.radius;
        def.shape = &circle;
    } else {
        if (!isUsableConvexPolygon(s.points)) {
            if (reportUnusable)
                logError(fmt::format("{} on '{}': the outline must be convex, with 3 to 8 points and an area",
                                     c.typeName(), c.entity().name()));
            return;
        }
        b2Vec2 points[b2_maxPolygonVertices];
        std::transform(s.points.begin(), s.points.end(), points, toB2);
        polygon.Set(points, static_cast<int32>(s.points.size()));
        def.shape = &polygon;
    }
    def.isSensor = c.isTrigger();
    def.density = 0;  // masses are set per body (applyMass)
    def.friction = 0;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    c.fixture_ = box2dBodyOf(c).CreateFixture(&def);
    c.layerBit_ = Layers::bit(c.entity().layer());
    if (!c.ownBody_) c.body_->layerBits |= c.layerBit_;
}

void PhysicsSystem::dropFixture(Collider& c) {
    if (!c.fixture_) return;
    box2dBodyOf(c).DestroyFixture(c.fixture_);
    c.fixture_ = nullptr;
}

// ---------------------------------------------------------------- stepping

// A query brings up to date only what it can find: a sight ray, cast for
// every enemy a unit sees, would otherwise visit every collider of the field.
void PhysicsSystem::sync(uint32_t layerMask) {
    bool all = layerMask == kAllLayers;  // bodies without colliders too: the step reads where they went
    for (PhysicsBody* b : bodies_)
        if (all || (b->layerBits & layerMask)) placeBody(*b);
    for (Collider* c : colliders_) {
        if (!c->body_)
            home(*c);
        else if (!all && c->fixture_ && !(c->layerBit_ & layerMask))
            continue;
        else if (c->shapeChanged_ || c->entity().transformVersion() != c->syncedVersion_)
            refreshShape(*c);
    }
}

void PhysicsSystem::placeBody(PhysicsBody& b) {
    uint64_t version = b.entity->transformVersion();
    if (version == b.syncedVersion) return;
    b.body->SetTransform(toB2(b.entity->position().xy()), b.entity->rotation() * kRadiansPerDegree);
    b.syncedVersion = version;
}

void PhysicsSystem::applyMass(PhysicsBody& b) {
    float mass = movesBySolver(b) ? std::max(b.rigidbody->mass(), 1e-3f) : kImmovableMass;
    if (b.body->GetMass() == mass) return;
    b2MassData data;
    data.mass = mass;
    data.center = b2Vec2_zero;
    data.I = 0;
    b.body->SetMassData(&data);
}

void PhysicsSystem::prepareForStep(PhysicsBody& b, float step) {
    applyMass(b);  // destroying a fixture resets a body's mass
    Vec2 at = fromB2(b.body->GetPosition());
    Rigidbody2D* rb = b.rigidbody;
    if (!rb || !rb->movesByVelocity()) {
        if (rb) rb->velocity_ = (at - b.stepStart) * (1.0f / step);
        b.body->SetLinearVelocity(b2Vec2_zero);
    } else if (rb->velocitySet_ || movesByOwnVelocity(b)) {
        b.body->SetLinearVelocity(toB2(rb->velocity_));
        rb->velocitySet_ = false;
    }
    b.stepStart = at;
}

void PhysicsSystem::finishStep(PhysicsBody& b, float step) {
    if (movesBySolver(b) || movesByOwnVelocity(b)) {
        Rigidbody2D& rb = *b.rigidbody;
        Vec2 at;
        if (movesBySolver(b)) {
            at = fromB2(b.body->GetPosition());
            rb.velocity_ = fromB2(b.body->GetLinearVelocity());
        } else {  // kinematic: its velocity alone moves it
            at = b.stepStart + rb.velocity_ * step;
            b.body->SetTransform(toB2(at), b.body->GetAngle());
        }
        Vec3 was = b.entity->position();
        if (at != was.xy()) b.entity->setPosition({at.x, at.y, was.z});
        b.syncedVersion = b.entity->transformVersion();
        return;
    }
    // The transform is the truth: undo whatever the solver did.
    if (fromB2(b.body->GetPosition()) != b.stepStart) b.body->SetTransform(toB2(b.stepStart), b.body->GetAngle());
    b.body->SetLinearVelocity(b2Vec2_zero);
}

void PhysicsSystem::onPhysicsStep(World&, float step) {
    sync();
    bool solverMoves = false;
    for (PhysicsBody* b : bodies_) {
        prepareForStep(*b, step);
        solverMoves = solverMoves || movesBySolver(*b);
    }
    if (solverMoves)
        box2d_->Step(step, kVelocityIterations, kPositionIterations);
    else
        findTouches();
    for (PhysicsBody* b : bodies_) finishStep(*b, step);
    // Box2D is out of its step: handlers may create, move and destroy.
    deliver(contacts_.update(touchingPairs()));
}

// What b2World::Step does before it solves: pair what the broad phase finds
// moved (FindNewContacts, through the finder), then bring every pair's
// touching up to date. Where no body moves by the solver, that is all the
// step would tell (everything else the engine puts back in finishStep), and
// it spares the islands and their timers, which were most of a battle's
// physics. Box2D hands out its contact manager only as const; the world
// itself is ours and not const.
void PhysicsSystem::findTouches() {
    auto& pairs = const_cast<b2ContactManager&>(box2d_->GetContactManager());
    PairFinder finder(*this, pairs);
    pairs.m_broadPhase.UpdatePairs(&finder);
    pairs.Collide();
}

// A fresh fixture rather than b2Fixture::Refilter: Box2D pairs new fixtures
// in the next step, refiltered ones only a step later.
void PhysicsSystem::onLayerChanged(Entity& entity) {
    for (Collider* c : colliders_)
        if (&c->entity() == &entity && c->fixture_) {
            dropFixture(*c);
            c->shapeChanged_ = true;
        }
}

void PhysicsSystem::onSceneUnloaded(World&) { recreateWorld(); }

// ---------------------------------------------------------------- reports

const std::vector<TouchingPair>& PhysicsSystem::touchingPairs() {
    std::vector<TouchingPair>& touching = touching_;
    touching.clear();
    for (const b2Contact* c = box2d_->GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching()) continue;
        const b2Fixture& a = *c->GetFixtureA();
        const b2Fixture& b = *c->GetFixtureB();
        touching.push_back({&colliderOf(a), &colliderOf(b), a.IsSensor(), b.IsSensor()});
    }
    return touching;
}

void PhysicsSystem::deliver(const std::vector<Report>& reports) {
    for (const Report& r : reports)
        if (r.receiver->physics_ && contacts_.claim(r)) send(r);
}

void PhysicsSystem::send(const Report& r) {
    Entity& receiver = r.receiver->entity();
    Collider& other = *r.other;
    const char* hook = r.kind == ReportKind::CollisionEnter ? "collision hook" : "trigger hook";
    // By index: a handler may add components to the entity.
    for (size_t i = 0; i < receiver.components().size(); ++i) {
        Component& c = *receiver.components()[i];
        if (!c.isActiveAndEnabled()) continue;
        if (r.kind == ReportKind::TriggerStay) {
            if (auto* stays = dynamic_cast<TriggerStayListener*>(&c))
                world_.guarded(c, hook, [&] { stays->onTriggerStay(other); });
            continue;
        }
        auto* listener = dynamic_cast<PhysicsListener*>(&c);
        if (!listener) continue;
        world_.guarded(c, hook, [&] {
            switch (r.kind) {
                case ReportKind::TriggerEnter: listener->onTriggerEnter(other); break;
                case ReportKind::TriggerLeave: listener->onTriggerLeave(other); break;
                case ReportKind::CollisionEnter: listener->onCollisionEnter(other); break;
                case ReportKind::Trigger3DEnter: listener->onTrigger3DEnter(other); break;
                case ReportKind::TriggerStay: break;
            }
        });
    }
}

}  // namespace engine
