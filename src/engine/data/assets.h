#pragma once
// Scenes, templates and data assets as JSON files under the assets folder.
// What it holds is what the files say, shared by every world that uses it:
// the layers, the checked templates and the parsed data asset files. The
// data asset objects, which a run may change, belong to each world.
//
// An entity in a scene or template file:
//   {"name": "Hero", "tag": "HeroUnit", "layer": "HeroUnit", "active": true,
//    "position": [x, y, z], "rotation": degrees, "scale": [x, y, z],
//    "keepOnLoad": false,
//    "template": "templates/Unit.json",        (optional: start from a template)
//    "components": {"Health": {"_maxHealth": 5, "enabled": true}, ...},
//    "children": [ ... ]}
// Over a template, "components" overrides the template's fields; a component
// given as null ("HeroCard": null) leaves the template's component out, so a
// variant can put a component of a derived type in its place. A child named
// as one of the template's children (and giving no template of its own)
// changes that child instead of adding one: {"name": "Portrait", "components":
// {"UIImage": {"picture": "art/s1.png"}}}.
// Entity paths in fields ("Rotator/FirePoint") start at the scene's root
// entities, or, inside a template, at the template's root ("." is the root).
// Everything a file refers to is checked before anything is created: a bad
// file changes nothing. The checked form of a file is in entity_spec.h.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/arriving_files.h"
#include "engine/data/data_asset.h"
#include "engine/data/layers.h"
#include "engine/data/load_context.h"
#include "engine/core/math.h"

namespace engine {

class Registry;
class World;
class Entity;
struct EntitySpec;
struct EntityTemplate;
struct SceneSpec;

class Assets {
public:
    Assets(std::string root, Registry& registry);
    ~Assets();

    const std::string& root() const { return root_; }
    Registry& registry() const { return registry_; }
    std::string fullPath(std::string_view relative) const;
    // How a file is named in messages: "assets/scenes/Level1.json".
    std::string displayPath(std::string_view relative) const;
    bool exists(std::string_view relative) const;
    // Parses a file of the assets folder (or, when `relative` is absolute, any
    // file) and takes its format number (file_format.h).
    Json readJson(std::string_view relative) const;

    // The files that come after the start (the browser build's later package).
    ArrivingFiles& arriving() { return arriving_; }

    const Layers& layers();
    std::shared_ptr<const EntityTemplate> loadTemplate(std::string_view relative);
    // The data asset of a file for the current world: made at the world's
    // first use and kept by it (engine/data/world_data_assets.h) when these
    // are the world's own files; made afresh for the caller otherwise.
    std::shared_ptr<DataAsset> loadDataAsset(std::string_view relative);
    // Parses and checks a whole scene file; throws LoadError on any fault.
    SceneSpec loadScene(std::string_view relativeOrAbsolute);
    // The files the last loadScene read (the scene's own, its templates' and
    // data files', as full paths), also when it failed: what to watch for a fix.
    const std::vector<std::string>& lastSceneFiles() const { return lastSceneFiles_; }
    // Drops the cached templates and data assets that read one of these files
    // (full paths), so that the next load reads them again.
    void forget(const std::vector<std::string>& changedFiles);
    // Counts the calls of forget: what was worked out from a template before
    // may be out of date after one.
    uint64_t forgets() const { return forgets_; }

private:
    // `documentRoot`: the root of a template file, whose own scope it is.
    EntitySpec parseEntity(const Json& j, LoadContext& ctx, bool documentRoot = false);
    // Writes what `j` says over `node` (a template's copy, or a fresh one).
    void applyEntity(EntitySpec& node, const Json& j, LoadContext& ctx, bool documentRoot);
    void parseComponents(const Json& j, EntitySpec& node, LoadContext& ctx);
    void validate(std::vector<EntitySpec>& roots, EntitySpec* templateRoot, const std::string& file);
    // Records that the loads under way read `relative` (and, for a cached
    // template or data asset, what that one read).
    void noteUse(const std::string& relative) const;
    class UseRecord;
    std::shared_ptr<DataAsset> makeDataAsset(std::string_view relative);
    std::shared_ptr<DataAsset> makeDataAsset(std::string_view relative, const Json& file);

    std::string root_;
    Registry& registry_;
    ArrivingFiles arriving_{*this};
    std::unique_ptr<Layers> layers_;
    std::map<std::string, std::shared_ptr<const EntityTemplate>, std::less<>> templates_;
    std::map<std::string, std::shared_ptr<const Json>, std::less<>> dataFiles_;  // data asset files as parsed
    std::set<std::string, std::less<>> loading_;  // catches templates that include themselves
    int instanceDepth_ = 0;  // template instances above the entity being parsed, in its document
    // For each cached template and data asset, the files it read beside its own.
    std::map<std::string, std::set<std::string>, std::less<>> uses_;
    std::vector<std::set<std::string>*> openRecords_;  // the loads under way, innermost last
    std::vector<std::string> lastSceneFiles_;
    uint64_t forgets_ = 0;
};

// Creates a template's entity (with its children) at a world position and
// rotation; the creation hooks of an active template run inside this call.
// A template without children is pooled per world: its destroyed entities
// are kept and made afresh by the next call (engine/data/template_pool.h).
Entity& instantiate(World& world, const EntityTemplate& templ, Vec3 position, float rotation, Entity* parent = nullptr);
Entity& instantiate(World& world, const EntityTemplate& templ, Entity* parent = nullptr);
// Creates a checked scene's entities and runs their creation and enable hooks.
void instantiateScene(World& world, const SceneSpec& scene);

}  // namespace engine
