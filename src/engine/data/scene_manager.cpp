/*
 * Switches the world from one scene to another, by build list index, build list name or scene file
 * path. Requests made through load, loadFile and reload only record a string; onPendingLoad later
 * resolves it and does the switch, while loadNow does both at once and throws to its caller. Both
 * ways meet in switchTo, which reads the new scene before it clears the old one. A scene whose
 * files are still arriving stays pending and is tried again when the number of them changes.
 */
#include "engine/data/scene_manager.h"

#include <charconv>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/data/assets.h"
#include "engine/core/engine_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/core/world_access.h"
#include "engine/data/entity_spec.h"

namespace engine {

void SceneManager::install(World& world) {
    auto scenes = std::make_unique<SceneManager>(world);
    // The world gets its reference before the pointer is moved from; the object itself stays where
    // it is on the heap.
    world.setScenes(*scenes);
    world.addOwnedSystem(std::move(scenes));
}

void SceneManager::readBuildList() {
    Assets& assets = world_.assets();
    Json j = assets.readJson("build.json");
    LoadContext ctx(assets.displayPath("build.json"), assets, assets.registry());
    LoadContext::Scope at(ctx, "scenes");
    const Json& scenes = j.is_object() && j.contains("scenes") ? j["scenes"] : Json();
    if (!scenes.is_array()) ctx.expected("an array of scenes", scenes);
    std::vector<Entry> entries;
    for (size_t i = 0; i < scenes.size(); ++i) {
        LoadContext::Scope item(ctx, i);
        const Json& s = scenes[i];
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) ctx.expected("{\"name\": ..., \"file\": ...}", s);
        Entry e{s["name"].get<std::string>(), kStandInFile};
        if (s.contains("file")) {
            LoadContext::Scope file(ctx, "file");
            if (!s["file"].is_string()) ctx.expected("a scene file", s["file"]);
            e.file = s["file"].get<std::string>();
            if (!assets.exists(e.file)) ctx.fail("missing file '" + e.file + "'");
        }
        entries.push_back(std::move(e));
    }
    // Replaced only after the whole list has been read, so an exception on the way leaves the
    // earlier list in place.
    entries_ = std::move(entries);
}

int SceneManager::buildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string SceneManager::nameAt(int buildIndex) const {
    return buildIndex >= 0 && buildIndex < sceneCount() ? entries_[buildIndex].name : std::string();
}

std::optional<SceneManager::Target> SceneManager::resolve(const std::string& what) const {
    int index = -1;
    auto [end, ec] = std::from_chars(what.data(), what.data() + what.size(), index);
    // The whole text must be a number: "2" is index 2, while "2a" stops at the "a" and is looked
    // up as a name.
    bool numeric = ec == std::errc() && end == what.data() + what.size();
    if (!numeric) index = buildIndexOf(what);
    if (index >= 0 && index < sceneCount()) return Target{entries_[index].name, index, entries_[index].file};
    // A number outside the list ends here and is never tried as a name or a file.
    if (numeric) return std::nullopt;
    std::error_code fsError;
    if (what.ends_with(".json") && std::filesystem::is_regular_file(what, fsError)) {
        std::string absolute = std::filesystem::absolute(what).string();
        return Target{std::filesystem::path(what).stem().string(), -1, absolute};
    }
    return std::nullopt;
}

void SceneManager::loadNow(const std::string& what) {
    std::optional<Target> target = resolve(what);
    if (!target) throw LoadError("no scene '" + what + "' in the build list, and no such scene file");
    switchTo(*target);
}

void SceneManager::switchTo(const Target& target) {
    CurrentWorld current(world_);
    SceneSpec scene = world_.assets().loadScene(target.file);  // throws before anything changes
    world_.destroyAllForLoad(false);
    WorldAccess::notifySceneUnloaded(world_);
    // Set before the entities are made, so code that runs during instantiation already sees the
    // new scene as the active one.
    activeName_ = target.name;
    activeIndex_ = target.index;
    activeFile_ = target.file;
    activeFiles_ = world_.assets().lastSceneFiles();
    instantiateScene(world_, scene);
    // The log tells where a run was: a window run has no report until it ends.
    logMessage("scene " + target.name + " loaded");
}

void SceneManager::load(std::string_view name) { hold(std::string(name)); }

void SceneManager::load(int buildIndex) { hold(std::to_string(buildIndex)); }

void SceneManager::loadFile(std::string path) { hold(std::move(path)); }

// A scene loaded from a file outside the list has index -1 and is asked for again by its absolute
// path.
void SceneManager::reload() { hold(activeIndex_ >= 0 ? std::to_string(activeIndex_) : activeFile_); }

// A new load is tried at once, even while an earlier one waits for files.
void SceneManager::hold(std::string what) {
    // There is one slot: a second request before the next onPendingLoad replaces the first.
    pending_ = std::move(what);
    waitingFor_.reset();
}

void SceneManager::onPendingLoad(World&) {
    if (!pending_) return;
    // With 3 files outstanding at the last try, nothing happens until the count is no longer 3.
    if (waitingFor_ && world_.assets().arriving().stillArrivingCount() == *waitingFor_) return;
    waitingFor_.reset();
    std::string what = std::move(*pending_);
    // Emptied before the switch, so that a load requested while the new scene is being made is
    // kept for the next call.
    pending_.reset();
    std::optional<Target> target = resolve(what);
    if (!target) {
        logError("Cannot load scene '" + what + "': not in the build list");
        return;
    }
    try {
        switchTo(*target);
    } catch (const FilesArriving& e) {
        logMessage("Scene '" + what + "' waits for its files: " + e.what());
        pending_ = what;
        waitingFor_ = world_.assets().arriving().stillArrivingCount();
    } catch (const LoadError& e) {
        // The request is dropped, not retried; when reading the scene was what failed, the current
        // scene is untouched.
        logError(e.what());
    }
}

}  // namespace engine
