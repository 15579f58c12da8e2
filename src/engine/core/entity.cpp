/*
 * Keeps an entity's place in the scene tree and turns local transforms into world ones and back.
 * World values are not stored: reading one walks the parent chain, and writing one converts it to
 * the parent's space and goes through the local setters. Those setters raise transform versions
 * down the subtree, while a change of parent also raises tree versions up the ancestors.
 * Activation, layer notices and component attachment go to the world through WorldAccess.
 */
#include "engine/core/entity.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/core/world_access.h"

namespace engine {

Entity::Entity(World& world, EntityRef self, std::string name) : world_(&world), self_(self), name_(std::move(name)) {}

Entity::~Entity() = default;

bool Entity::activeInHierarchy() const {
    for (const Entity* e = this; e; e = e->parent())
        if (!e->activeSelf_) return false;
    return true;
}

void Entity::setActive(bool active) { WorldAccess::setEntityActive(*world_, *this, active); }

void Entity::setLayer(int layer) {
    // An unchanged layer sends no notice.
    if (layer_ == layer) return;
    layer_ = layer;
    WorldAccess::notifyLayerChanged(*world_, *this);
}

void Entity::markTransformChanged() {
    // Descendants count too, since their world place follows this one; handles that no longer
    // resolve are skipped.
    ++transformVersion_;
    for (EntityRef child : children_)
        if (Entity* c = child.get()) c->markTransformChanged();
}

void Entity::markTreeChanged() {
    for (Entity* e = this; e; e = e->parent()) ++e->treeVersion_;
}

void Entity::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    markTransformChanged();
}

void Entity::setLocalRotation(float degrees) {
    localRotation_ = degrees;
    markTransformChanged();
}

void Entity::setLocalScale(Vec3 s) {
    localScale_ = s;
    markTransformChanged();
}

Vec3 Entity::transformPoint(Vec3 local) const {
    Vec2 scaled{local.x * localScale_.x, local.y * localScale_.y};
    Vec2 turned = rotateDegrees(scaled, localRotation_);
    Vec3 inParent{turned.x + localPosition_.x, turned.y + localPosition_.y, local.z * localScale_.z + localPosition_.z};
    return parent() ? parent()->transformPoint(inParent) : inParent;
}

Vec3 Entity::position() const { return parent() ? parent()->transformPoint(localPosition_) : localPosition_; }

namespace {
// The inverse of Entity::transformPoint for one entity's own transform.
Vec3 inverseLocal(const Entity& e, Vec3 p) {
    Vec3 lp = e.localPosition();
    Vec2 turned = rotateDegrees(Vec2{p.x - lp.x, p.y - lp.y}, -e.localRotation());
    Vec3 s = e.localScale();
    // A zero scale yields 0 on that axis. With x position 10, scale 2 and no rotation, 14 becomes
    // (14 - 10) / 2 = 2.
    auto safeDiv = [](float v, float by) { return by != 0 ? v / by : 0.0f; };
    return {safeDiv(turned.x, s.x), safeDiv(turned.y, s.y), safeDiv(p.z - lp.z, s.z)};
}

Vec3 inverseWorld(const Entity& e, Vec3 p) {
    // The outermost ancestor is undone first, the reverse of the order in which transformPoint
    // applies them.
    Vec3 inParent = e.parent() ? inverseWorld(*e.parent(), p) : p;
    return inverseLocal(e, inParent);
}
}  // namespace

void Entity::setPosition(Vec3 worldPosition) {
    setLocalPosition(parent() ? inverseWorld(*parent(), worldPosition) : worldPosition);
}

float Entity::rotation() const {
    float total = 0;
    for (const Entity* e = this; e; e = e->parent()) total += e->localRotation_;
    return wrapDegrees360(total);
}

void Entity::setRotation(float worldDegrees) {
    float parentRotation = parent() ? parent()->rotation() : 0.0f;
    // With the parent at 90 and 30 wanted, -60 is stored as 300.
    setLocalRotation(wrapDegrees360(worldDegrees - parentRotation));
}

void Entity::setParent(Entity* newParent, bool keepWorld) {
    // Read before parent_ changes, because both walk the current chain.
    Vec3 worldPos = position();
    float worldRot = rotation();
    // Once here for the old ancestors, once after the move for the new ones.
    markTreeChanged();
    if (Entity* old = parent()) std::erase(old->children_, self_);
    parent_ = newParent ? newParent->ref() : EntityRef{};
    if (newParent) newParent->children_.push_back(self_);
    markTreeChanged();
    if (keepWorld) {
        setPosition(worldPos);
        setRotation(worldRot);
    }
    // Needed when keepWorld is false, as no setter has run then.
    markTransformChanged();
}

Entity* Entity::childByName(std::string_view path) const {
    const Entity* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Entity* next = nullptr;
        // The first child of that name is taken, with no return to a later namesake if the rest of
        // the path fails.
        for (EntityRef child : at->children_)
            if (Entity* c = child.get(); c && c->name_ == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path never leaves this entity, so it finds nothing.
    return at == this ? nullptr : const_cast<Entity*>(at);
}

bool Entity::isDescendantOf(const Entity& ancestor) const {
    for (const Entity* e = parent(); e; e = e->parent())
        if (e == &ancestor) return true;
    return false;
}

Component& Entity::addComponent(std::unique_ptr<Component> component) {
    return WorldAccess::attach(*world_, *this, std::move(component));
}

}  // namespace engine
