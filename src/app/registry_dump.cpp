/*
 * Describes a freshly filled registry as one JSON object with modules, systems and types. The
 * registry is made for the dump, so nothing of a running game is read. The types need only the
 * registry, while the systems need a whole world built over the assets folder.
 */
#include "app/registry_dump.h"

#include <typeinfo>

#include "game_registry.h"
#include "engine/core/engine_system.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/data/fields.h"
#include "engine/data/registry.h"
#include "engine/presentation/engine_modules.h"

namespace app {
namespace {

// The order decides: a type that can create a component counts as one even if it can create an
// asset too, and a type with neither creator is a state mark.
std::string kindOf(const engine::TypeInfo& type) {
    if (type.createComponent) return "component";
    if (type.createAsset) return "data asset";
    return "state mark";
}

nlohmann::json typeEntry(const engine::TypeInfo& type) {
    nlohmann::json fields = nlohmann::json::array();
    for (const engine::FieldInfo& field : type.fieldInfos)
        fields.push_back({{"name", field.name}, {"type", field.typeName ? field.typeName() : "?"}});
    nlohmann::json operations = nlohmann::json::array();
    for (const engine::OpInfo& op : type.operations) operations.push_back(op.name);
    return {{"name", type.name}, {"kind", kindOf(type)}, {"fields", fields}, {"operations", operations}};
}

// The systems a new World gets, named by their classes: the registry keeps
// only their installers.
nlohmann::json systemsOf(engine::Registry& registry) {
    // Declared before the world built over it, so it is destroyed after it.
    engine::Assets assets(ST_ASSETS_DIR, registry);
    engine::World world(registry, assets);
    nlohmann::json systems = nlohmann::json::array();
    // The dereference makes typeid give each system's own class, not the base's.
    for (engine::EngineSystem* system : world.systems()) systems.push_back(engine::shortTypeName(typeid(*system)));
    return systems;
}

}  // namespace

nlohmann::json dumpRegistry() {
    engine::Registry registry;
    game::registerAll(registry);
    nlohmann::json modules = nlohmann::json::array();
    for (const engine::EngineModule& module : engine::kEngineModules)
        modules.push_back({{"name", module.name}, {"level", module.level}});
    nlohmann::json types = nlohmann::json::array();
    for (const std::string& name : registry.names()) types.push_back(typeEntry(*registry.find(name)));
    return {{"modules", modules}, {"systems", systemsOf(registry)}, {"types", types}};
}

}  // namespace app
