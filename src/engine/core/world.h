#pragma once
// The World owns every entity of the loaded scene (and those kept across
// loads), runs their hooks and routines, and steps the frame.
//
// Frame order (World::runFrame):
//   1. input (engine systems)
//   2. pending start hooks
//   3. physics steps, each: physics-step hooks, simulation, trigger and
//      collision reports, physics-step waits
//   4. pending start hooks again (for what the physics steps created or activated)
//   5. frame hooks
//   6. routine resumption
//   7. presentation (animation, tweens, drawing)
//   8. end-of-frame destruction
//   9. pending scene load (the scene manager, an engine system)
//  10. end of frame for engine systems (the application's store saver here)
//
// The World knows the modules above the core only by name: the assets, the
// scene manager and the preference store are carried for them, and what it
// needs of the registration comes through WorldParts.
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/entity.h"
#include "engine/core/fwd.h"
#include "engine/core/instances.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"

namespace engine {

class Assets;
class SceneManager;
class PrefsStore;
class AudioDevice;

class World {
public:
    // Installs the systems of `parts` (a Registry) in this World.
    World(const WorldParts& parts, Assets& assets);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world of the code that runs now, for what reaches it without a
    // handle (the main camera, routine waits): the newest live world, or the
    // one a CurrentWorld scope names. Its frames, scene loads and teardown run
    // with it current; code that drives a world from outside them while
    // another is current (a test running two) makes it current first.
    static World* current();
    // Tells this world's handles from every other live world's.
    uint32_t id() const { return id_; }

    Assets& assets() { return assets_; }
    SceneManager& scenes() { return *scenes_; }
    // The scene manager's installer tells the World where it is.
    void setScenes(SceneManager& scenes) { scenes_ = &scenes; }
    // The sound output its parts were given; none for a silent world.
    AudioDevice* audio() const;
    Clock& clock() { return clock_; }
    Random& random() { return random_; }
    // The preference store, when the application set one.
    PrefsStore* prefs() const { return prefs_; }
    void setPrefs(PrefsStore* prefs) { prefs_ = prefs; }

    // The world's one object of type T (engine/core/instances.h), made on
    // first use and ended after the world's last destroy hook.
    template <typename T>
    T& instance() {
        return instances_.get<T>();
    }

    // The systems list is fixed while the World calls its systems: a change
    // then throws std::logic_error naming the change and the walk.
    void addSystem(EngineSystem* system);
    // A system the World owns (those its parts install).
    EngineSystem& addOwnedSystem(std::unique_ptr<EngineSystem> system);
    void removeSystem(EngineSystem* system);
    // In the order they hear each hook (what --dump-registry lists).
    const std::vector<EngineSystem*>& systems() const { return systems_; }
    template <typename T>
    T* system() const {
        for (EngineSystem* s : systems_)
            if (auto* t = dynamic_cast<T*>(s)) return t;
        return nullptr;
    }

    // An empty, active entity; its components' hooks run as they are added.
    Entity& createEntity(std::string name, Entity* parent = nullptr);
    // The entity of one of this world's handles; none for another world's.
    Entity* resolve(EntityRef ref) const;
    // Marks an entity (with its children) or one component for destruction
    // at the end of the frame.
    void destroy(Entity& entity);
    void destroy(Component& component);
    // Keeps a root entity (and its children) across scene loads.
    void keepOnLoad(Entity& entity);

    // Searches over active entities of the loaded scenes.
    Entity* findWithTag(std::string_view tag) const;
    std::vector<Entity*> findAllWithTag(std::string_view tag) const;
    Entity* findByName(std::string_view name) const;
    template <typename T>
    T* findComponent() const;
    template <typename T>
    std::vector<T*> findComponents() const;
    // The same into `out`, whose capacity is kept: for searches every frame.
    template <typename T>
    void findComponents(std::vector<T*>& out) const;
    // Every live entity in creation order, active or not.
    std::vector<Entity*> allEntities() const;
    size_t entityCount() const { return liveEntities_; }

    // Runs one frame of `realSeconds` (capped at Clock::kMaxFrameTime).
    void runFrame(double realSeconds);
    void requestQuit(std::string reason);
    // The window lost or regained focus, or the app goes to the background:
    // tells every started component at once, then the engine systems (on a
    // loss the store is written, since the game may be killed next without
    // any exit).
    void notifyApplicationFocus(bool hasFocus);
    bool quitRequested() const { return quit_; }
    // False where ending the application leaves nothing behind but a dead
    // screen (a browser page): the controls that quit are hidden there, and
    // a request to quit is only logged.
    void setQuitAllowed(bool allowed) { quitAllowed_ = allowed; }
    bool quitAllowed() const { return quitAllowed_; }
    const std::string& quitReason() const { return quitReason_; }

    // Routine bookkeeping.
    size_t liveRoutineCount() const;
    bool isRoutineRunning(uint64_t id) const;

    // Destroys every root entity, and their children, at once (not at the
    // end of the frame), with their destroy hooks; kept ones only with
    // `includeKept`.
    void destroyAllForLoad(bool includeKept);
    // True while a scene change or the world's end destroys the scene, so
    // that a destroy hook can tell it from a destruction in play (an entity
    // it spawned now would outlive the scene it was meant for).
    bool isUnloading() const { return unloading_; }

    RoutineHandle startRoutine(Component& owner, Routine routine, std::string_view name);
    void stopRoutine(RoutineHandle routine);
    void stopRoutines(const Component& owner);
    void stopRoutines(const Component& owner, std::string_view name);

    // Guards a hook call: an escaping exception is logged with the entity
    // and the component, and the game goes on.
    template <typename F>
    void guarded(const Component& c, const char* hook, F&& call) {
        try {
            call();
        } catch (const std::exception& e) {
            reportHookError(c, hook, e.what());
        } catch (...) {
            reportHookError(c, hook, "unknown exception");
        }
    }

    // Checks the world's own bookkeeping between frames: slots and
    // generations, parent and child links, the component lists and their
    // by-type indices, the pending starts. Returns a description of the first
    // fault found, or an empty string for a sound world.
    std::string validate() const;

private:
    // The engine's loader, entity, component and scene manager reach the
    // lifecycle steps below through it (engine/core/world_access.h).
    friend class WorldAccess;
    // Tests break a world through it, to see validate() find the fault.
    friend class WorldProbe;
    friend struct EntityRef;
    friend bool detail::suspendOn(Routine::Handle h, WaitCondition wait);
    friend uint64_t detail::startNested(Routine::Handle parent, Routine child);

    struct Slot {
        uint32_t generation;
        std::unique_ptr<Entity> entity;
    };

    void setEntityActive(Entity& entity, bool active);
    void setComponentEnabled(Component& component, bool enabled);
    // Without `runHooks` the loader attaches first and activates later.
    Component& attach(Entity& entity, std::unique_ptr<Component> component, bool runHooks = true);
    // Runs the creation and enable hooks of a newly built, active subtree
    // (the scene loader and templates build first, then call this).
    void activateNew(Entity& root);
    // Builds an entity without running any hook (the loader's first step).
    Entity& buildEntity(std::string name, Entity* parent, bool active);
    // Pooling by template: a marked root without children is kept at its
    // end-of-frame destruction (hooks run, handles ended) instead of freed,
    // and handed back by takeSpare; rebuildEntity makes it afresh in a slot,
    // moving its old components into `components` for the loader to renew.
    void markPooled(Entity& root, const void* key);
    std::unique_ptr<Entity> takeSpare(const void* key);
    Entity& rebuildEntity(std::unique_ptr<Entity> spare, std::string name, Entity* parent, bool active,
                          std::vector<std::unique_ptr<Component>>& components);
    Entity& place(std::unique_ptr<Entity> entity, Entity* parent, bool active);
    void retire(std::unique_ptr<Entity> entity);
    void runPendingStarts();
    void notifyLayerChanged(Entity& entity);
    void notifySceneUnloaded();
    void reportHookError(const Component& c, const char* what, const std::string& message);
    // Calls `call` for each system, the list held fixed meanwhile; `walk`
    // names the walk in the refusal of a change.
    template <typename F>
    void forEachSystem(const char* walk, F&& call);
    void refuseSystemsChange(const char* change) const;

    // The entity in a slot of this world, if it is of that generation.
    Entity* entityAt(uint32_t index, uint32_t generation) const;
    void activateTree(Entity& e);
    void deactivateTree(Entity& e);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void stopRoutinesOfEntity(const Entity& e);
    void destroyNow(Entity& e);
    void destroyHooks(Entity& e);
    void releaseTree(Entity& e);
    void processDestroys();
    void runPhysicsSteps();
    void runFrameHooks();
    void resumeRoutines(bool physicsStep);
    void resume(RoutineState& r);
    bool waitOver(const RoutineState& r, bool physicsStep) const;
    void finishRoutine(RoutineState& r);
    void stop(RoutineState& r);
    template <typename Pick>
    void stopOwned(const Component& owner, Pick pick);
    void linkToOwner(RoutineState& r);
    void unlinkFromOwner(RoutineState& r);
    void compactRoutines();

    const WorldParts& parts_;
    Assets& assets_;
    SceneManager* scenes_ = nullptr;
    Clock clock_;
    Random random_;
    PrefsStore* prefs_ = nullptr;
    std::vector<EngineSystem*> systems_;
    const char* systemsWalk_ = nullptr;  // the walk over systems_ under way, if any
    std::vector<std::unique_ptr<EngineSystem>> ownedSystems_;

    std::deque<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    size_t liveEntities_ = 0;
    uint64_t nextSerial_ = 0;
    // Every live component in creation order: the frame hook walks it.
    std::vector<Component*> components_;
    // The components of one type, with their T* pointers, in creation order:
    // the drawing and animation searches run every frame. Made at the first
    // search, then kept up to date as components come and go (shots come and
    // go every few frames, and re-making every list was a twentieth of a battle).
    struct OfType {
        void* (*cast)(Component*) = nullptr;  // the T* of a component, or null
        std::vector<std::pair<Component*, void*>> found;
    };
    mutable std::unordered_map<std::type_index, OfType> ofType_;
    // validate()'s memo of the indices above each component class is in
    // (world_validate.cpp): a cast per class and index every frame was most
    // of what validating cost.
    struct ClassIndexes;
    mutable std::shared_ptr<ClassIndexes> classIndexes_;
    std::vector<Component*> pendingStarts_;
    std::vector<EntityRef> pendingEntityDestroys_;
    std::vector<Component*> pendingComponentDestroys_;
    std::vector<EntityRef> spareEntityList_;  // the two lists' buffers between destructions
    std::vector<Component*> spareComponentList_;
    // What the end-of-frame destruction took out, freed once the lists above
    // no longer name it.
    std::vector<std::unique_ptr<Entity>> releasedEntities_;
    std::vector<std::unique_ptr<Component>> releasedComponents_;
    // Pooled entities destroyed this frame, spare once the lists above are
    // swept of their components; then the spares by pool key.
    std::vector<std::unique_ptr<Entity>> retired_;
    std::unordered_map<const void*, std::vector<std::unique_ptr<Entity>>> spares_;

    std::vector<std::unique_ptr<RoutineState>> routines_;  // by id
    std::vector<std::unique_ptr<RoutineState>> spareRoutines_;  // ended records, reused by the next starts
    uint64_t nextRoutineId_ = 0;

    uint32_t id_;
    uint32_t firstGeneration_;  // of its new slots
    Instances instances_;
    bool quit_ = false;
    bool quitAllowed_ = true;
    bool unloading_ = false;
    std::string quitReason_;
};

// Makes `world` the current one for the scope's life, then gives the previous
// one back: for code that drives two live worlds side by side.
class CurrentWorld {
public:
    explicit CurrentWorld(World& world);
    ~CurrentWorld();
    CurrentWorld(const CurrentWorld&) = delete;
    CurrentWorld& operator=(const CurrentWorld&) = delete;

private:
    World* previous_;
};

template <typename T>
T* World::findComponent() const {
    for (Component* c : components_)
        if (auto* t = dynamic_cast<T*>(c))
            if (!c->isDestroyed() && c->entity().activeInHierarchy()) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> World::findComponents() const {
    std::vector<T*> found;
    findComponents(found);
    return found;
}

template <typename T>
void World::findComponents(std::vector<T*>& out) const {
    auto [at, fresh] = ofType_.try_emplace(std::type_index(typeid(T)));
    OfType& index = at->second;
    if (fresh) {
        index.cast = [](Component* c) -> void* { return dynamic_cast<T*>(c); };
        for (Component* c : components_)
            if (void* t = index.cast(c)) index.found.emplace_back(c, t);
    }
    out.clear();
    for (auto [c, t] : index.found)
        if (!c->isDestroyed() && c->entity().activeInHierarchy()) out.push_back(static_cast<T*>(t));
}

}  // namespace engine
