/*
 * Runs a world: it owns entities in numbered slots, calls the hooks of their components and engine
 * systems in a fixed frame order, and tears everything down again. Handles carry a world id, slot
 * index and generation, so a look-up can tell a freed or reused slot from the entity first meant.
 * Enabling a component queues its start, and destroying something queues its end; both queues are
 * drained at set points of runFrame. Hook state is kept in flags on each component, which are set
 * around the calls so that a hook may itself switch, attach or destroy things. Entities marked for
 * pooling may return as spares to be rebuilt in the same storage.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <array>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>
#include <fmt/format.h>

#include "engine/core/detail/routine_state.h"
#include "engine/core/engine_system.h"
#include "engine/core/log.h"
#include "engine/core/self_check.h"
#include "engine/core/world_parts.h"

namespace engine {
namespace {
// Does not own the world. Constructing a world sets it, CurrentWorld changes it for a scope, and
// the world's destructor hands it on.
World* g_current = nullptr;

// Live worlds by id: a handle resolves in its own world, whichever is current.
std::array<World*, EntityRef::kWorldIds> g_byId{};

// In creation order: when the current world goes, the newest other one takes over.
std::vector<World*>& liveWorlds() {
    // Built on first use, so a world made during static initialisation already finds the list.
    static std::vector<World*> worlds;
    return worlds;
}

// Compares addresses only and never reads through the pointer, so it may be asked about a world
// that has been freed.
bool isLive(const World* world) {
    return std::find(liveWorlds().begin(), liveWorlds().end(), world) != liveWorlds().end();
}

// The highest generation each world id has handed out in any world: the next
// world of that id starts above it, so a handle kept past its world never
// names an entity of a later world that took the id over.
std::array<uint32_t, EntityRef::kWorldIds> g_generationsUsed{};
constexpr uint32_t kLastGeneration = std::numeric_limits<uint32_t>::max();

// Ids run on and wrap, skipping 0, the ids of live worlds and those whose
// generations are all used up.
uint32_t takeWorldId() {
    // Counting on from the last id, rather than taking the lowest free one, puts off the reuse of
    // an id: after worlds 1 and 2 are gone the next one gets 3. The loop tries each id once before
    // giving up.
    static uint32_t last = 0;
    for (uint32_t tries = 0; tries < EntityRef::kWorldIds; ++tries) {
        last = (last + 1) % EntityRef::kWorldIds;
        if (last != 0 && !g_byId[last] && g_generationsUsed[last] != kLastGeneration) return last;
    }
    throw std::length_error("too many live worlds");
}
}  // namespace

World* World::current() { return g_current; }

CurrentWorld::CurrentWorld(World& world) : previous_(g_current) { g_current = &world; }

// The previous world may have been destroyed within this scope. It is then not put back, and
// whatever is current by now stays so.
CurrentWorld::~CurrentWorld() {
    if (isLive(previous_)) g_current = previous_;
}

// The hottest look-up of the engine (every activity test walks parents
// through it): the owner comes from the table, so only the slot is checked.
Entity* EntityRef::get() const {
    // Index 0 means no entity. A world that is gone has a null table entry, so its old handles
    // also give nullptr.
    if (index == 0) return nullptr;
    const World* owner = g_byId[world];
    return owner ? owner->entityAt(index, generation) : nullptr;
}

// firstGeneration_ is computed from id_, so id_ must be declared before it in the class. Adding 1
// cannot overflow, because takeWorldId passes over ids whose generations have reached the last
// value.
World::World(const WorldParts& parts, Assets& assets)
    : parts_(parts), assets_(assets), id_(takeWorldId()), firstGeneration_(g_generationsUsed[id_] + 1) {
    // The world is registered and made current before its systems are installed, so they can
    // already resolve handles and ask for World::current().
    g_byId[id_] = this;
    liveWorlds().push_back(this);
    g_current = this;
    slots_.push_back({firstGeneration_, nullptr});  // slot 0 stands for none
    parts.installSystems(*this);
}

// The order matters: entities go while the systems can still be called, then spares and suspended
// routines, and the systems last. The id is given up only after that, so handles resolve in this
// world throughout the teardown.
World::~World() {
    World* outer = g_current;
    g_current = this;  // its destroy hooks run with it current
    destroyAllForLoad(true);
    spares_.clear();  // their components' destructors may still reach the systems
    for (auto& r : routines_)
        if (r->handle) r->handle.destroy();
    // The plain pointers go before the objects that some of them point to.
    systems_.clear();
    ownedSystems_.clear();
    std::erase(liveWorlds(), this);
    g_byId[id_] = nullptr;
    // Freeing an entity has already raised its slot's generation, so this is at least as high as
    // any handle given out. If a first world used a slot once, the slot stands at 2, 2 is
    // recorded, and the next world with this id starts at 3.
    for (const Slot& slot : slots_) g_generationsUsed[id_] = std::max(g_generationsUsed[id_], slot.generation);
    // If another world was current when the destructor began, it becomes current again; otherwise
    // the newest world left does, or none.
    if (outer != this)
        g_current = outer;
    else
        g_current = liveWorlds().empty() ? nullptr : liveWorlds().back();
}

AudioDevice* World::audio() const { return parts_.audio(); }

// ---------------------------------------------------------------- systems

// A system added or removed while the list is walked would be called half a
// frame, or be called after it was freed (the vector moves on a push).
void World::refuseSystemsChange(const char* change) const {
    if (systemsWalk_)
        throw std::logic_error(fmt::format("cannot {} while the world calls its systems' {}", change, systemsWalk_));
}

// While the walk lasts, systemsWalk_ holds its name, which makes refuseSystemsChange throw. Walks
// can nest: when an input hook switches an entity off, the deactivation walk runs inside the input
// walk, and the outer name must come back afterwards, not null. Restoring in a destructor also
// covers a call that throws.
template <typename F>
void World::forEachSystem(const char* walk, F&& call) {
    const char* outer = systemsWalk_;
    systemsWalk_ = walk;
    struct Restore {
        World& world;
        const char* outer;
        ~Restore() { world.systemsWalk_ = outer; }
    } restore{*this, outer};
    for (EngineSystem* s : systems_) call(*s);
}

void World::addSystem(EngineSystem* system) {
    refuseSystemsChange("add an engine system");
    systems_.push_back(system);
}

// Only ends the calls to the system. One handed over through addOwnedSystem is not freed here.
void World::removeSystem(EngineSystem* system) {
    refuseSystemsChange("remove an engine system");
    std::erase(systems_, system);
}

// ownedSystems_ keeps the object alive, while systems_ sets the order of calls for owned and other
// systems alike.
EngineSystem& World::addOwnedSystem(std::unique_ptr<EngineSystem> system) {
    EngineSystem& s = *system;
    ownedSystems_.push_back(std::move(system));
    addSystem(&s);
    return s;
}

// ---------------------------------------------------------------- entities

Entity& World::buildEntity(std::string name, Entity* parent, bool active) {
    // The entity gets an empty handle here; place fills it in once the slot is known. No hook
    // runs, even for an active entity, so components can be attached first and activateNew called
    // afterwards.
    return place(std::make_unique<Entity>(*this, EntityRef{}, std::move(name)), parent, active);
}

// Takes ownership and gives the entity a slot, the most recently freed one first. A reused slot
// keeps its raised generation; a new one begins at firstGeneration_.
Entity& World::place(std::unique_ptr<Entity> entity, Entity* parent, bool active) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        if (slots_.size() > EntityRef::kMaxIndex) throw std::length_error("a world holds at most 1048575 entities");
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({firstGeneration_, nullptr});
    }
    // Taken only after the push above, which may move the slots.
    Slot& slot = slots_[index];
    EntityRef self;
    self.index = index;
    self.world = id_;
    self.generation = slot.generation;
    // The handle and the slot must both be in place before setParent, because a parent lists its
    // children by handle.
    entity->self_ = self;
    slot.entity = std::move(entity);
    Entity& e = *slot.entity;
    // Written directly, not through setEntityActive, so that no activation hooks run yet.
    e.activeSelf_ = active;
    if (parent) e.setParent(parent, false);
    ++liveEntities_;
    return e;
}

// Call this once the entity has all its components. attach and the removal of a component raise
// componentsVersion_, and retire keeps the entity as a spare only if the version still equals the
// one noted here.
void World::markPooled(Entity& root, const void* key) {
    root.poolKey_ = key;
    root.pooledVersion_ = root.componentsVersion_;
}

// Passes ownership of the newest spare to the caller, or gives nullptr when there is none for this
// key.
std::unique_ptr<Entity> World::takeSpare(const void* key) {
    auto found = spares_.find(key);
    if (found == spares_.end() || found->second.empty()) return nullptr;
    std::unique_ptr<Entity> spare = std::move(found->second.back());
    found->second.pop_back();
    return spare;
}

// The entity is made over in its own storage, as buildEntity would make it;
// its component list keeps its capacity, so attaching them again does not allocate.
Entity& World::rebuildEntity(std::unique_ptr<Entity> spare, std::string name, Entity* parent, bool active,
                             std::vector<std::unique_ptr<Component>>& components) {
    // The components are moved out first because the entity's destructor would free them. The
    // caller receives them in their old order, and the emptied vector, which still has its memory,
    // goes back into the new entity.
    std::vector<std::unique_ptr<Component>> list = std::move(spare->components_);
    components.clear();
    for (auto& c : list) components.push_back(std::move(c));
    list.clear();
    Entity* e = spare.get();
    e->~Entity();
    // Built at the same address, so the unique_ptr goes on owning a live entity.
    new (e) Entity(*this, EntityRef{}, std::move(name));
    e->components_ = std::move(list);
    return place(std::move(spare), parent, active);
}

void World::retire(std::unique_ptr<Entity> entity) {
    // Only a lone root with an unchanged set of components can be a spare. An entity with children
    // still lists their handles here although they have been released, so it is refused, and so is
    // a child, which has a parent. During an unload nothing is kept.
    const bool reusable = !unloading_ && entity->poolKey_ && !entity->parent_ && entity->children_.empty() &&
                          entity->componentsVersion_ == entity->pooledVersion_;
    if (reusable)
        retired_.push_back(std::move(entity));
    else
        releasedEntities_.push_back(std::move(entity));
}

Entity& World::createEntity(std::string name, Entity* parent) {
    Entity& e = buildEntity(std::move(name), parent, true);
    return e;
}

Entity* World::resolve(EntityRef ref) const {
    // Unlike EntityRef::get, this refuses handles of other worlds, even live ones.
    return ref.index == 0 || ref.world != id_ ? nullptr : entityAt(ref.index, ref.generation);
}

Entity* World::entityAt(uint32_t index, uint32_t generation) const {
    if (index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[index];
    // Example: an entity in slot 5 with generation 1 is freed and the slot goes to 2, so the old
    // handle no longer matches. A slot used up at the last generation still matches its last
    // handle, but holds no entity and gives nullptr too.
    return slot.generation == generation ? slot.entity.get() : nullptr;
}

// The component is entered in every list before a hook runs, so its own creation hook can already
// find it. With runHooks false the caller must run activateNew later, or the hooks wait for the
// next activation.
Component& World::attach(Entity& entity, std::unique_ptr<Component> component, bool runHooks) {
    Component& c = *component;
    c.entity_ = &entity;
    c.serial_ = ++nextSerial_;
    if (!c.type_) c.type_ = parts_.componentType(typeid(c));
    entity.components_.push_back(std::move(component));
    ++entity.componentsVersion_;
    entity.markTreeChanged();
    components_.push_back(&c);
    // Type look-ups made earlier are kept up to date: a non-null cast means the component counts
    // as that type.
    for (auto& [type, index] : ofType_)
        if (void* t = index.cast(&c)) index.found.emplace_back(&c, t);
    if (runHooks && entity.activeInHierarchy()) {
        c.created_ = true;
        guarded(c, "creation hook", [&] { c.onCreate(); });
        // Both conditions are read again, since the creation hook may have disabled the component
        // or switched the entity off.
        if (c.enabled_ && entity.activeInHierarchy()) enableComponent(c);
    }
    return c;
}

void World::activateNew(Entity& root) {
    if (root.activeInHierarchy()) activateTree(root);
}

// Runs a parent's components before its children. The loops go by index and read the size each
// time because hooks may attach components or add children, which can move the vectors. created_
// and enableHooked_ keep a nested activation from repeating a hook.
void World::activateTree(Entity& e) {
    for (size_t i = 0; i < e.components_.size(); ++i) {
        Component& c = *e.components_[i];
        if (!e.activeInHierarchy()) return;  // a hook switched it off again
        if (c.destroyed_) continue;
        if (!c.created_) {
            c.created_ = true;
            guarded(c, "creation hook", [&] { c.onCreate(); });
        }
        if (c.enabled_ && !c.enableHooked_ && e.activeInHierarchy()) enableComponent(c);
    }
    for (size_t i = 0; i < e.children_.size(); ++i)
        if (Entity* child = e.children_[i].get())
            if (child->activeSelf_ && e.activeInHierarchy()) activateTree(*child);
}

// Children that are switched off themselves are skipped, as their subtrees were inactive already.
void World::deactivateTree(Entity& e) {
    for (size_t i = 0; i < e.components_.size(); ++i) {
        Component& c = *e.components_[i];
        if (c.enableHooked_) disableComponent(c);
    }
    // Comes after the disable hooks, so a routine started by one of them is stopped as well.
    stopRoutinesOfEntity(e);
    forEachSystem("deactivation hook", [&](EngineSystem& s) { s.onEntityDeactivated(e); });
    for (size_t i = 0; i < e.children_.size(); ++i)
        if (Entity* child = e.children_[i].get())
            if (child->activeSelf_) deactivateTree(*child);
}

void World::enableComponent(Component& c) {
    // Set before the hook, so calls made from inside it see the component as enabled already.
    c.enableHooked_ = true;
    guarded(c, "enable hook", [&] { c.onEnable(); });
    // startPending_ keeps a component from being queued twice: switched on, off and on again
    // before the queue is drained, it still has one entry and gets one start.
    if (!c.started_ && !c.startPending_) {
        c.startPending_ = true;
        pendingStarts_.push_back(&c);
    }
}

void World::disableComponent(Component& c) {
    // Cleared first, so a disable hook that disables its own component does not run itself again.
    c.enableHooked_ = false;
    guarded(c, "disable hook", [&] { c.onDisable(); });
}

// Hooks run only if the state in the hierarchy changes. Switching a child on under an inactive
// parent just records the flag; activateTree reaches the child when the parent comes on.
void World::setEntityActive(Entity& e, bool active) {
    if (e.activeSelf_ == active) return;
    bool wasActive = e.activeInHierarchy();
    e.activeSelf_ = active;
    bool nowActive = e.activeInHierarchy();
    if (wasActive == nowActive) return;
    if (nowActive)
        activateTree(e);
    else
        deactivateTree(e);
}

void World::setComponentEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled || c.destroyed_) return;
    c.enabled_ = enabled;
    // On an inactive entity only the flag changes, and activateTree reads it later.
    if (!c.entity().activeInHierarchy()) return;
    if (enabled && !c.enableHooked_) {
        if (!c.created_) {
            c.created_ = true;
            guarded(c, "creation hook", [&] { c.onCreate(); });
        }
        enableComponent(c);
    } else if (!enabled && c.enableHooked_) {
        disableComponent(c);
    }
}

void World::notifyLayerChanged(Entity& entity) {
    forEachSystem("layer hook", [&](EngineSystem& s) { s.onLayerChanged(entity); });
}

void World::notifySceneUnloaded() {
    forEachSystem("scene unload hook", [&](EngineSystem& s) { s.onSceneUnloaded(*this); });
}

// Marks the root, because destroyAllForLoad looks at roots only and a child goes or stays with its
// root.
void World::keepOnLoad(Entity& entity) {
    Entity* root = &entity;
    while (root->parent()) root = root->parent();
    root->keepOnLoad_ = true;
}

// ---------------------------------------------------------------- destruction

void World::destroy(Entity& entity) {
    if (entity.destroyPending_) return;
    entity.destroyPending_ = true;
    pendingEntityDestroys_.push_back(entity.ref());
}

void World::destroy(Component& component) {
    if (component.destroyPending_ || component.destroyed_) return;
    component.destroyPending_ = true;
    // A plain pointer is enough: a destroyed component keeps its memory until the queues are
    // empty, and its destroyed_ flag makes processDestroys pass over it.
    pendingComponentDestroys_.push_back(&component);
}

void World::processDestroys() {
    if (pendingEntityDestroys_.empty() && pendingComponentDestroys_.empty()) return;
    // Repeats because disable and destroy hooks may queue more. Within a round components go
    // before entities, so an entity queued by a component's hook still goes in the same round.
    while (!pendingEntityDestroys_.empty() || !pendingComponentDestroys_.empty()) {
        // The lists swap with spare ones that keep their capacity: a frame
        // that destroys something allocates nothing for its lists.
        std::vector<Component*> components = std::exchange(pendingComponentDestroys_, std::move(spareComponentList_));
        pendingComponentDestroys_.clear();
        for (Component* c : components) {
            if (c->destroyed_) continue;
            Entity& e = c->entity();
            if (c->enableHooked_) disableComponent(*c);
            stopRoutines(*c);
            if (c->created_) guarded(*c, "destroy hook", [&] { c->onDestroy(); });
            c->destroyed_ = true;
            // Searched for only after the hooks, which may have attached components and moved the
            // list.
            auto owned = std::find_if(e.components_.begin(), e.components_.end(),
                                      [c](const auto& own) { return own.get() == c; });
            ST_ASSERT(owned != e.components_.end(), "a component to destroy is not on the entity it names");
            releasedComponents_.push_back(std::move(*owned));
            e.components_.erase(owned);
            ++e.componentsVersion_;
            e.markTreeChanged();
        }
        std::vector<EntityRef> entities = std::exchange(pendingEntityDestroys_, std::move(spareEntityList_));
        pendingEntityDestroys_.clear();
        for (EntityRef ref : entities)
            if (Entity* e = ref.get()) destroyNow(*e);
        components.clear();
        entities.clear();
        spareComponentList_ = std::move(components);
        spareEntityList_ = std::move(entities);
    }
    // One sweep over the lists for everything destroyed above, not one per
    // component: a scene's teardown stays linear in its size. The released
    // objects live until then, so the lists never point at freed memory.
    std::erase_if(components_, [](const Component* c) { return c->destroyed_; });
    // The per-type lists hold plain pointers too, so they are swept before the components are
    // freed.
    for (auto& [type, index] : ofType_)
        std::erase_if(index.found, [](const auto& entry) { return entry.first->destroyed_; });
    std::erase_if(pendingStarts_, [](const Component* c) { return c->destroyed_; });
    // Destructors run here, when no list refers to the objects any more.
    releasedEntities_.clear();
    releasedComponents_.clear();
    // Spares are no longer in any slot or component list, so searches and frame hooks do not meet
    // them. They wait under their key for takeSpare.
    for (auto& e : retired_) spares_[e->poolKey_].push_back(std::move(e));
    retired_.clear();
}

// Disable hooks, then destroy hooks, run over the whole tree while its handles still resolve; only
// then is it unlinked and released. Just the top needs unlinking, as the parents below it go too.
void World::destroyNow(Entity& e) {
    if (e.activeInHierarchy()) deactivateTree(e);
    destroyHooks(e);
    if (Entity* parent = e.parent()) {
        std::erase(parent->children_, e.ref());
        parent->markTreeChanged();
    }
    releaseTree(e);
}

void World::destroyHooks(Entity& e) {
    for (size_t i = 0; i < e.components_.size(); ++i) {
        Component& c = *e.components_[i];
        if (c.destroyed_) continue;
        stopRoutines(c);
        // A component that was never created gets no destroy hook, but is still marked as
        // destroyed so that the sweep removes it.
        if (c.created_) guarded(c, "destroy hook", [&] { c.onDestroy(); });
        c.destroyed_ = true;
    }
    for (size_t i = 0; i < e.children_.size(); ++i)
        if (Entity* child = e.children_[i].get()) destroyHooks(*child);
}

// Children are released before their parent, so a system told of a child's end can still reach the
// parent by handle.
void World::releaseTree(Entity& e) {
    for (EntityRef child : e.children_)
        if (Entity* c = child.get()) releaseTree(*c);
    forEachSystem("destroy hook", [&](EngineSystem& s) { s.onEntityDestroyed(e); });
    uint32_t index = e.self_.index;
    ST_ASSERT(index < slots_.size() && slots_[index].entity.get() == &e, "an entity to free is not in its slot");
    // Looked up after the system hooks, because one that creates an entity may move the slots.
    Slot& slot = slots_[index];
    retire(std::move(slot.entity));
    // A slot at the last generation stays empty for good rather than wrap
    // round to generations its old handles still carry.
    if (slot.generation != kLastGeneration) {
        // From here on every handle to the old entity is stale, and the slot can be taken by
        // another.
        ++slot.generation;
        freeSlots_.push_back(index);
    }
    --liveEntities_;
}

void World::destroyAllForLoad(bool includeKept) {
    // Makes retire hand entities over to be freed, not kept as spares.
    unloading_ = true;
    // destroy only queues, so the slots do not change under this loop. Queuing the roots is
    // enough, since their trees go with them.
    for (Slot& slot : slots_)
        if (Entity* e = slot.entity.get())
            if (!e->parent() && (includeKept || !e->keepOnLoad_)) destroy(*e);
    processDestroys();
    unloading_ = false;
}

// ---------------------------------------------------------------- searches

std::vector<Entity*> World::allEntities() const {
    // Includes inactive entities, unlike the searches by tag and name.
    std::vector<Entity*> all;
    for (const Slot& slot : slots_)
        if (slot.entity) all.push_back(slot.entity.get());
    return all;
}

// Gives the match in the lowest slot. As freed slots are reused, that need not be the oldest
// entity.
Entity* World::findWithTag(std::string_view tag) const {
    for (const Slot& slot : slots_)
        if (Entity* e = slot.entity.get())
            if (e->tag_ == tag && e->activeInHierarchy()) return e;
    return nullptr;
}

std::vector<Entity*> World::findAllWithTag(std::string_view tag) const {
    std::vector<Entity*> found;
    for (const Slot& slot : slots_)
        if (Entity* e = slot.entity.get())
            if (e->tag_ == tag && e->activeInHierarchy()) found.push_back(e);
    return found;
}

Entity* World::findByName(std::string_view name) const {
    for (const Slot& slot : slots_)
        if (Entity* e = slot.entity.get())
            if (e->name_ == name && e->activeInHierarchy()) return e;
    return nullptr;
}

// ---------------------------------------------------------------- the frame

void World::runFrame(double realSeconds) {
    CurrentWorld self(*this);
    clock_.beginFrame(realSeconds);
    forEachSystem("input hook", [&](EngineSystem& s) { s.onInput(*this); });
    runPendingStarts();
    runPhysicsSteps();
    // A second pass for components enabled during the physics steps, so that they are started
    // before this frame's hooks.
    runPendingStarts();
    runFrameHooks();
    // false resumes the routines for the frame; runPhysicsSteps passes true for those of a step.
    resumeRoutines(false);
    forEachSystem("present hook", [&](EngineSystem& s) { s.onPresent(*this); });
    // Destruction waits until the hooks and routines of the frame are done, so pointers they hold
    // to entities and components stay valid until here.
    processDestroys();
    forEachSystem("pending load hook", [&](EngineSystem& s) { s.onPendingLoad(*this); });
    forEachSystem("end-of-frame hook", [&](EngineSystem& s) { s.onEndOfFrame(*this); });
}

void World::notifyApplicationFocus(bool hasFocus) {
    CurrentWorld self(*this);
    // The count is fixed before the loop: components attached by a hook go to the end and are left
    // out. Going by index stays valid when the vector grows, and removals wait for
    // processDestroys.
    size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c->started_ && c->enableHooked_)
            guarded(*c, "focus hook", [&] { c->onApplicationFocus(hasFocus); });
    }
    forEachSystem("focus hook", [&](EngineSystem& s) { s.onApplicationFocus(*this, hasFocus); });
}

void World::requestQuit(std::string reason) {
    // The first reason given is the one kept.
    if (quit_) return;
    if (!quitAllowed_) {
        // Whatever asked (a control that was not hidden, the window): the page stays alive.
        logMessage("no quit here: " + reason);
        return;
    }
    quit_ = true;
    quitReason_ = std::move(reason);
}

void World::runPendingStarts() {
    // Goes on until the queue is empty, so a component enabled by another's start hook is started
    // in the same call.
    while (!pendingStarts_.empty()) {
        std::vector<Component*> batch = std::move(pendingStarts_);
        pendingStarts_.clear();
        // Types registered with an earlier start order start first
        // (the game status loads before anything reads it). A batch in order
        // already, as those of a running battle are, skips the sort's buffer.
        auto earlier = [](const Component* a, const Component* b) {
            // A component without a type counts as 0. With orders 0, -10, 0 the second starts
            // first and the other two keep the order in which they were enabled, which is why the
            // sort must be stable.
            auto order = [](const Component* c) { return c->type_ ? c->type_->startOrder() : 0; };
            return order(a) < order(b);
        };
        if (!std::is_sorted(batch.begin(), batch.end(), earlier)) std::stable_sort(batch.begin(), batch.end(), earlier);
        for (Component* c : batch) {
            if (!c->startPending_) continue;
            // Cleared even if the start is then skipped: a component disabled in the meantime must
            // be able to queue again when it is next enabled.
            c->startPending_ = false;
            if (c->destroyed_ || !c->enableHooked_ || c->started_) continue;
            c->started_ = true;
            guarded(*c, "start hook", [&] { c->onStart(); });
        }
        // The list gets the batch's memory back for the starts to come.
        if (pendingStarts_.empty()) {
            batch.clear();
            pendingStarts_.swap(batch);
        }
    }
}

// Runs as many steps as the clock says are due, possibly none. In each, components come first,
// then systems, then waiting routines. Queued starts are not run between steps: with three due, a
// component enabled in the first is started after the third and gets its first step hook in a
// later frame.
void World::runPhysicsSteps() {
    while (clock_.physicsStepDue()) {
        clock_.beginPhysicsStep();
        size_t count = components_.size();
        for (size_t i = 0; i < count; ++i) {
            Component* c = components_[i];
            if (c->started_ && c->enableHooked_) guarded(*c, "physics-step hook", [&] { c->onPhysicsStep(); });
        }
        forEachSystem("physics-step hook",
                      [&](EngineSystem& s) { s.onPhysicsStep(*this, static_cast<float>(Clock::kPhysicsStep)); });
        resumeRoutines(true);
        clock_.endPhysicsStep();
    }
}

// A component attached by a frame hook has not been started, so its own frame hook waits until
// after the next runPendingStarts.
void World::runFrameHooks() {
    size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c->started_ && c->enableHooked_) guarded(*c, "frame hook", [&] { c->onFrame(); });
    }
}

// Reads the entity for its name, so the component must already be attached; attach sets the owner
// before it runs any hook.
void World::reportHookError(const Component& c, const char* what, const std::string& message) {
    logError(fmt::format("{} of {} on '{}' failed: {}", what, c.typeName(), c.entity().name(), message));
}

}  // namespace engine
