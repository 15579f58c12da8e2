/*
 * Turns JSON files into checked specs and cached templates, and specs into live entities. Parsing
 * lays a document over a copy of the template it names and keeps component fields as separate
 * layers, so the cached template stays as it was. The merged tree is then read once into throwaway
 * components, so that a bad reference fails before the world has changed. Creation walks the same
 * tree twice, first making entities and components, then filling fields, and activates them last.
 * The use records and the instance depth follow the nesting of the loads under way and must unwind
 * in reverse order.
 */
#include "engine/data/assets.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "engine/core/entity.h"
#include "engine/data/entity_spec.h"
#include "engine/data/file_format.h"
#include "engine/data/registry.h"
#include "engine/data/template_pool.h"
#include "engine/core/world.h"
#include "engine/core/world_access.h"
#include "engine/data/world_data_assets.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSceneKeys[] = {"entities"};
// A key must stand here and also be read by parseEntity or applyEntity: checkEntityObject rejects
// one that is missing here before anything reads it.
constexpr std::string_view kEntityKeys[] = {"name",  "tag",      "layer",      "active",   "position",  "rotation",
                                            "scale", "template", "components", "children", "keepOnLoad"};

// Finds the entity node at `path` within a template root or the scene's roots.
const EntitySpec* findSpec(std::string_view path, const EntitySpec* scope, const std::vector<EntitySpec>* roots) {
    // Without a scope an empty path finds nothing, as the loop below does not run, and "." is
    // looked up like an ordinary name.
    if (scope && (path.empty() || path == ".")) return scope;
    const std::vector<EntitySpec>* level = scope ? &scope->children : roots;
    const EntitySpec* at = nullptr;
    // "Rotator/FirePoint" looks for Rotator on the starting level, then for FirePoint among its
    // children, and stops once the rest of the path is empty. Of siblings with the same name the
    // first wins. The result points into the spec tree itself, which lets Builder look up the
    // entity by that address.
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        at = nullptr;
        if (level)
            for (const EntitySpec& s : *level)
                if (s.name == name) {
                    at = &s;
                    break;
                }
        if (!at) return nullptr;
        level = &at->children;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at;
}

// Puts a value back as it was when the scope ends.
class Restore {
public:
    explicit Restore(int& value) : value_(value), saved_(value) {}
    // Runs on an exception too. Assets outlives a failed load, and the next parse must start from
    // the right depth.
    ~Restore() { value_ = saved_; }
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;

private:
    int& value_;
    int saved_;
};

// The template roots entered so far, innermost last; the bottom is the
// document's own scope (nullptr for a scene's roots).
using ScopeStack = std::vector<const EntitySpec*>;

// Returns whether it pushed; a caller that gets true must pop again after the node's children. A
// template checked or built by itself already has its root at the bottom of the stack, so that
// root is not entered twice.
bool enterScope(ScopeStack& scopes, const EntitySpec& node) {
    if (!node.scopeRoot || scopes.back() == &node) return false;
    scopes.push_back(&node);
    return true;
}

// Say a scene places Unit and gives it a new child made from Weapon: at Weapon's root the stack is
// [nullptr, Unit, Weapon]. A layer from Weapon's file has scopeUp 0 and gets index 2, its own
// root. A layer the scene wrote there has scopeUp 2 and gets index 0, the scene's roots. An index
// below 0 counts as the bottom.
const EntitySpec* scopeOf(const ScopeStack& scopes, const ComponentLayer& layer) {
    const int index = static_cast<int>(scopes.size()) - 1 - layer.scopeUp;
    return scopes[std::max(index, 0)];
}

// A type that is not registered is shown under the name the compiler gives it.
std::string typeNameOf(const Registry& registry, std::type_index type) {
    const RegisteredType* info = registry.componentType(type);
    return info ? info->name : std::string(type.name());
}

// Checks references against the specs, before anything exists.
class CheckingResolver : public EntityResolver {
public:
    explicit CheckingResolver(const std::vector<EntitySpec>* roots) : roots_(roots) {}
    void setScope(const EntitySpec* scope) { scope_ = scope; }

    EntityRef entity(std::string_view path, LoadContext& ctx) override {
        // Finding the path is the whole check. No entity exists yet, so the answer is an empty
        // reference even when the path is good.
        if (!findSpec(path, scope_, roots_)) ctx.fail("no entity '" + std::string(path) + "'");
        return {};
    }
    Component* component(std::string_view path, const std::function<bool(const Component&)>& matches,
                         std::type_index type, LoadContext& ctx) override {
        const EntitySpec* node = findSpec(path, scope_, roots_);
        if (!node) ctx.fail("no entity '" + std::string(path) + "'");
        // The predicate wants a real component, so one is made from each spec in turn and dropped
        // after the test. Here nullptr means found, and a missing component ends in the failure
        // below. Reading node relies on ctx.fail above not returning.
        for (const ComponentSpec& c : node->components)
            if (matches(*c.type->createComponent())) return nullptr;
        ctx.fail("entity '" + std::string(path) + "' has no " + typeNameOf(ctx.registry(), type));
    }

private:
    const std::vector<EntitySpec>* roots_;
    const EntitySpec* scope_ = nullptr;
};

// Builds entities from checked specs, then fills their fields.
class Builder : public EntityResolver {
public:
    Builder(World& world, const std::vector<EntitySpec>* roots) : world_(world), roots_(roots) {}

    // Leaves the components with their default fields, because a field may refer to an entity
    // further on in the tree that is not built yet. The address of each spec node becomes a key in
    // built_, so the specs must not move or be copied elsewhere until fill is done.
    Entity& build(const EntitySpec& node, Entity* parent) {
        Entity& e = WorldAccess::buildEntity(world_, node.name, parent, node.active);
        built_[&node] = &e;
        applyEntitySpec(world_, e, node, parent);
        for (const ComponentSpec& c : node.components) {
            std::unique_ptr<Component> component = c.type->createComponent();
            Component& attached = WorldAccess::attach(world_, e, std::move(component), false);
            components_.push_back({&attached, &c});
            // Only noted here; the switch itself waits for applyEnabledFlags, once the fields are
            // filled.
            if (!c.enabled) disabled_.push_back(&attached);
        }
        for (const EntitySpec& child : node.children) build(child, &e);
        return e;
    }

    void fill(const EntitySpec& node, ScopeStack& scopes) {
        const bool entered = enterScope(scopes, node);
        Entity& e = *built_.at(&node);
        for (size_t i = 0; i < node.components.size(); ++i) {
            const ComponentSpec& c = node.components[i];
            // Pairing by index works because build attached one component per spec in the same
            // order. Anything that attached another one in between would shift the pairs.
            Component& component = *e.components()[i];
            // Layers run from the innermost template outwards, so the later value wins: _maxHealth
            // 3 from a template and then 5 from a scene leaves 5. scope_ is set before each read
            // because readFields calls back into entity() and component(), which resolve from it.
            for (const ComponentLayer& layer : c.layers) {
                scope_ = scopeOf(scopes, layer);
                LoadContext ctx(layer.file, world_.assets(), world_.assets().registry(), this);
                ctx.setPath(layer.path);
                c.type->readFields(c.type->componentObject(&component), layer.fields, ctx);
            }
        }
        for (const EntitySpec& child : node.children) fill(child, scopes);
        if (entered) scopes.pop_back();
    }

    void applyEnabledFlags() {
        for (Component* c : disabled_) c->setEnabled(false);
    }

    EntityRef entity(std::string_view path, LoadContext&) override {
        // A path that leads nowhere gives an empty reference instead of a failure, as checkTree is
        // where such a path is reported. A node that is found must have been built already, or
        // at() throws.
        const EntitySpec* node = findSpec(path, scope_, roots_);
        return node ? built_.at(node)->ref() : EntityRef{};
    }
    Component* component(std::string_view path, const std::function<bool(const Component&)>& matches,
                         std::type_index, LoadContext&) override {
        const EntitySpec* node = findSpec(path, scope_, roots_);
        if (!node) return nullptr;
        for (const auto& c : built_.at(node)->components())
            if (matches(*c)) return c.get();
        return nullptr;
    }

private:
    World& world_;
    const std::vector<EntitySpec>* roots_;
    const EntitySpec* scope_ = nullptr;
    std::unordered_map<const EntitySpec*, Entity*> built_;
    std::vector<std::pair<Component*, const ComponentSpec*>> components_;
    std::vector<Component*> disabled_;
};

// Mirrors Builder::fill: the same scopes, layer order and readFields, but with a probe component
// that is dropped. Keep the two walks in step, or a file could pass here and behave differently
// when created. A scene's merged tree is checked even though its templates were, since an override
// can rename or leave out what a template's own paths point to.
void checkTree(const EntitySpec& node, ScopeStack& scopes, CheckingResolver& resolver, Assets& assets) {
    const bool entered = enterScope(scopes, node);
    for (const ComponentSpec& c : node.components) {
        std::unique_ptr<Component> probe = c.type->createComponent();
        for (const ComponentLayer& layer : c.layers) {
            resolver.setScope(scopeOf(scopes, layer));
            LoadContext ctx(layer.file, assets, assets.registry(), &resolver);
            ctx.setPath(layer.path);
            c.type->readFields(c.type->componentObject(probe.get()), layer.fields, ctx);
        }
    }
    for (const EntitySpec& child : node.children) checkTree(child, scopes, resolver, assets);
    if (entered) scopes.pop_back();
}

}  // namespace

// Collects what one load reads while it lives, also when the load throws.
class Assets::UseRecord {
public:
    // The list points at files_, which is why a record cannot be copied. The destructor removes
    // whatever entry is last, so records must end in the reverse order of their making, as local
    // variables do.
    explicit UseRecord(Assets& assets) : assets_(assets) { assets_.openRecords_.push_back(&files_); }
    ~UseRecord() { assets_.openRecords_.pop_back(); }
    UseRecord(const UseRecord&) = delete;
    UseRecord& operator=(const UseRecord&) = delete;
    const std::set<std::string>& files() const { return files_; }

private:
    Assets& assets_;
    std::set<std::string> files_;
};

void Assets::noteUse(const std::string& relative) const {
    const auto known = uses_.find(relative);
    // Writes to all the open records, not just the innermost, so a scene also learns what its
    // templates read. A cached template does not read its files again: if Unit once read Weapon, a
    // scene that uses the cached Unit gets Weapon from uses_.
    for (std::set<std::string>* record : openRecords_) {
        record->insert(relative);
        if (known != uses_.end()) record->insert(known->second.begin(), known->second.end());
    }
}

void Assets::forget(const std::vector<std::string>& changedFiles) {
    ++forgets_;
    const std::set<std::string> changed(changedFiles.begin(), changedFiles.end());
    // One level of lookup is enough, because noteUse has already put the files of nested loads
    // into the outer lists. The keys are paths as the loads were given them, while the changed
    // files are full paths, hence the conversion.
    auto touched = [&](const std::string& relative) {
        if (changed.contains(fullPath(relative))) return true;
        const auto known = uses_.find(relative);
        if (known == uses_.end()) return false;
        return std::any_of(known->second.begin(), known->second.end(),
                           [&](const std::string& f) { return changed.contains(fullPath(f)); });
    };
    std::erase_if(templates_, [&](const auto& entry) { return touched(entry.first); });
    std::erase_if(dataFiles_, [&](const auto& entry) { return touched(entry.first); });
    // The running world keeps its data asset objects for its life: those made
    // from a changed file go, so that the reload reads it again.
    if (World* world = World::current(); world && &world->assets() == this)
        std::erase_if(world->instance<WorldDataAssets>().byPath, [&](const auto& entry) { return touched(entry.first); });
    // Must come last: touched reads uses_ during the erasures above, and without these lists an
    // entry that reached a changed file through another one would stay.
    std::erase_if(uses_, [&](const auto& entry) {
        return !templates_.contains(entry.first) && !dataFiles_.contains(entry.first);
    });
}

Assets::Assets(std::string root, Registry& registry) : root_(std::move(root)), registry_(registry) {}

Assets::~Assets() = default;

// Joined by hand, as std::filesystem would join them: sounds look their
// file up by this path each time they play.
std::string Assets::fullPath(std::string_view relative) const {
    if (relative.starts_with('/')) return std::string(relative);
    std::string full;
    full.reserve(root_.size() + 1 + relative.size());
    full.append(root_);
    // Root "assets" and "scenes/Level1.json" give "assets/scenes/Level1.json". A root that ends in
    // a slash gets no second one, and an empty root gets none, which would make the path absolute.
    if (!root_.empty() && root_.back() != '/') full += '/';
    full.append(relative);
    return full;
}

std::string Assets::displayPath(std::string_view relative) const {
    if (fs::path(relative).is_absolute()) return std::string(relative);
    // Shows only the last part of the root: "game/assets" and "scenes/Level1.json" give
    // "assets/scenes/Level1.json".
    return (fs::path(root_).filename() / relative).string();
}

bool Assets::exists(std::string_view relative) const {
    // Asked during a load, a missing file counts as read: its creation is
    // then a change that a watch hears.
    if (relative.ends_with(".json")) noteUse(std::string(relative));
    std::error_code ec;
    // With an error code this overload answers false, instead of throwing, for a path it cannot
    // examine.
    return fs::is_regular_file(fullPath(relative), ec);
}

Json Assets::readJson(std::string_view relative) const {
    std::string shown = displayPath(relative);
    std::ifstream in(fullPath(relative), std::ios::binary);
    // exists also turns down a directory, which some platforms let a stream open.
    if (!in || !exists(relative)) throw LoadError(shown + ": missing file");
    std::ostringstream text;
    text << in.rdbuf();
    Json document;
    try {
        document = Json::parse(text.str());
    } catch (const Json::exception& e) {  // a syntax error, or a number beyond any double
        throw LoadError(shown + ": invalid JSON: " + e.what());
    }
    takeFileFormat(document, shown);
    return document;
}

const Layers& Assets::layers() {
    if (!layers_) {
        // Filled as a local first: if reading throws, layers_ is still empty and the next call
        // tries again. Once set it is not replaced, so the returned reference lasts as long as
        // this object.
        auto layers = std::make_unique<Layers>();
        LoadContext ctx(displayPath("layers.json"), *this, registry_);
        layers->read(readJson("layers.json"), ctx);
        layers_ = std::move(layers);
    }
    return *layers_;
}

void Assets::parseComponents(const Json& j, EntitySpec& node, LoadContext& ctx) {
    if (!j.is_object()) ctx.expected("an object of components", j);
    for (const auto& [typeName, body] : j.items()) {
        LoadContext::Scope at(ctx, typeName);
        const TypeInfo* type = registry_.find(typeName);
        if (!type || !type->createComponent) ctx.fail("unknown component type");
        // Null for a type the node does not have removes nothing and is no fault.
        if (body.is_null()) {  // a variant of a template leaves one of its components out
            std::erase_if(node.components, [type](const ComponentSpec& c) { return c.type == type; });
            continue;
        }
        if (!body.is_object()) ctx.expected("an object of fields", body);
        Json fields = body;
        // Stays empty when the key is absent, so an override that says nothing about "enabled"
        // keeps the template's choice. The key is then taken out of the copy, as the flag lives on
        // the spec and not in the layer.
        std::optional<bool> enabled;
        if (fields.contains("enabled")) {
            LoadContext::Scope flag(ctx, "enabled");
            if (!fields["enabled"].is_boolean()) ctx.expected("true or false", fields["enabled"]);
            enabled = fields["enabled"].get<bool>();
            fields.erase("enabled");
        }
        ComponentSpec* target = nullptr;
        for (ComponentSpec& existing : node.components)
            if (existing.type == type) target = &existing;  // an override of a template's component
        if (!target) {
            node.components.push_back({type, true, {}});
            target = &node.components.back();
        }
        if (enabled) target->enabled = *enabled;
        // The JSON of template and override is not merged; the override becomes one more layer.
        // File and path go with it so that a fault found when the fields are read later still
        // names the place that wrote them.
        target->layers.push_back({ctx.file(), ctx.path(), std::move(fields), instanceDepth_});
    }
}

namespace {
void checkEntityObject(const Json& j, LoadContext& ctx) {
    if (!j.is_object()) ctx.expected("an entity object", j);
    rejectUnknownKeys(j, kEntityKeys, ctx, "unknown entity key");
}

// The child of `node` that its template gave it under the name `j` writes,
// when `j` writes no template of its own: `j` then changes that child.
EntitySpec* inheritedChild(EntitySpec& node, size_t inherited, const Json& j) {
    if (!j.is_object() || j.contains("template") || !j.contains("name") || !j["name"].is_string()) return nullptr;
    // Looks only at the children that came from the template. Two new children of the same name in
    // one document therefore stay two entities.
    for (size_t i = 0; i < inherited; ++i)
        if (node.children[i].name == j["name"].get<std::string>()) return &node.children[i];
    return nullptr;
}
}  // namespace

EntitySpec Assets::parseEntity(const Json& j, LoadContext& ctx, bool documentRoot) {
    checkEntityObject(j, ctx);
    EntitySpec node;
    if (j.contains("template")) {
        LoadContext::Scope at(ctx, "template");
        const Json& path = j["template"];
        if (!path.is_string()) ctx.expected("a template path", path);
        ctx.requireFile(path.get<std::string>());
        // If A starts from B and B from A, loading_ holds both when A is named again, and the load
        // fails here instead of recursing without end.
        if (loading_.contains(path.get<std::string>())) ctx.fail("template includes itself");
        // Takes a copy, so what the document changes below does not reach the cached template or
        // its other users.
        node = loadTemplate(path.get<std::string>())->root;
        node.scopeRoot = true;
    }
    applyEntity(node, j, ctx, documentRoot);
    return node;
}

void Assets::applyEntity(EntitySpec& node, const Json& j, LoadContext& ctx, bool documentRoot) {
    // What this document writes here and below lies one instance further out.
    Restore depth(instanceDepth_);
    // A scene that places Unit goes from depth 0 to 1 here, so its layers on Unit get scopeUp 1; a
    // Weapon instance below that gets 2. A plain child keeps its parent's depth. The root of a
    // template file is not counted even when it starts from another template, as both then share
    // one root.
    if (node.scopeRoot && !documentRoot) ++instanceDepth_;
    auto read = [&](const char* key, auto& out) {
        // An absent key leaves the value from the template, or the default of a fresh node.
        if (!j.contains(key)) return;
        LoadContext::Scope at(ctx, key);
        FieldCodec<std::decay_t<decltype(out)>>::read(out, j[key], ctx);
    };
    read("name", node.name);
    read("tag", node.tag);
    read("active", node.active);
    read("keepOnLoad", node.keepOnLoad);
    read("position", node.position);
    read("rotation", node.rotation);
    read("scale", node.scale);
    if (j.contains("layer")) {
        LoadContext::Scope at(ctx, "layer");
        const Json& layer = j["layer"];
        // A value that is not a string ends in the same failure as a name with a negative index.
        int index = layer.is_string() ? layers().index(layer.get<std::string>()) : -1;
        if (index < 0) ctx.expected("a layer name of layers.json", layer);
        node.layer = index;
    }
    if (j.contains("components")) {
        LoadContext::Scope at(ctx, "components");
        parseComponents(j["components"], node, ctx);
    }
    if (j.contains("children")) {
        LoadContext::Scope at(ctx, "children");
        const Json& children = j["children"];
        if (!children.is_array()) ctx.expected("an array of entities", children);
        // Taken before the loop, because new children are appended to the same vector. The pointer
        // to an inherited child stays good while it is changed, as that call grows only the
        // child's own lists.
        const size_t inherited = node.children.size();
        for (size_t i = 0; i < children.size(); ++i) {
            LoadContext::Scope item(ctx, i);
            if (EntitySpec* child = inheritedChild(node, inherited, children[i])) {
                // parseEntity makes this check for a new child; a changed one does not pass
                // through it.
                checkEntityObject(children[i], ctx);
                applyEntity(*child, children[i], ctx, false);
            } else {
                node.children.push_back(parseEntity(children[i], ctx));
            }
        }
    }
}

void Assets::validate(std::vector<EntitySpec>& roots, EntitySpec* templateRoot, const std::string&) {
    CheckingResolver resolver(&roots);
    ScopeStack scopes{templateRoot};
    for (const EntitySpec& root : roots) checkTree(root, scopes, resolver, *this);
}

std::shared_ptr<const EntityTemplate> Assets::loadTemplate(std::string_view relative) {
    std::string key(relative);
    // Comes before the cache lookup, so that a cached template also counts as read by the loads
    // around it.
    noteUse(key);
    if (auto it = templates_.find(relative); it != templates_.end()) return it->second;
    UseRecord record(*this);
    loading_.insert(key);
    // Takes the key out on a throw as well. Otherwise a template that failed once would be
    // reported as including itself at the next try.
    struct Done {
        std::set<std::string, std::less<>>& set;
        std::string key;
        ~Done() { set.erase(key); }
    } done{loading_, key};
    auto templ = std::make_shared<EntityTemplate>();
    templ->file = displayPath(relative);
    LoadContext ctx(templ->file, *this, registry_);
    {
        // The template is a document of its own: its paths start at its root.
        Restore depth(instanceDepth_);
        // Without this, a template first met below an instance in a scene would start at depth 1,
        // and its layers would be cached with a scopeUp one too high for every later user.
        instanceDepth_ = 0;
        templ->root = parseEntity(readJson(relative), ctx, true);
    }
    templ->root.scopeRoot = true;
    std::vector<EntitySpec> roots;
    CheckingResolver resolver(&roots);
    ScopeStack scopes{&templ->root};
    checkTree(templ->root, scopes, resolver, *this);
    // Reached only when parsing and checking passed, so a faulty template is not cached and is
    // read again next time.
    templates_[key] = templ;
    uses_[key] = record.files();
    return templ;
}

std::shared_ptr<DataAsset> Assets::loadDataAsset(std::string_view relative) {
    noteUse(std::string(relative));
    World* world = World::current();
    auto* kept = world && &world->assets() == this ? &world->instance<WorldDataAssets>().byPath : nullptr;
    if (kept)
        if (auto it = kept->find(relative); it != kept->end()) return it->second;
    std::shared_ptr<DataAsset> asset = makeDataAsset(relative);
    // Stored before onLoaded runs, so an onLoaded that asks for the same file gets this object and
    // not a second one.
    if (kept) (*kept)[std::string(relative)] = asset;
    asset->onLoaded();
    return asset;
}

// The file is kept as parsed once an asset was made from it: a faulty file
// is read again at the next try, as it may have been mended.
std::shared_ptr<DataAsset> Assets::makeDataAsset(std::string_view relative) {
    auto known = dataFiles_.find(relative);
    if (known != dataFiles_.end()) return makeDataAsset(relative, *known->second);
    // Stays open while the asset is made, not just while its file is read: filling the fields can
    // load further files, and forget needs those in uses_ as well.
    UseRecord record(*this);
    auto file = std::make_shared<const Json>(readJson(relative));
    std::shared_ptr<DataAsset> asset = makeDataAsset(relative, *file);
    dataFiles_.emplace(std::string(relative), std::move(file));
    uses_[std::string(relative)] = record.files();
    return asset;
}

std::shared_ptr<DataAsset> Assets::makeDataAsset(std::string_view relative, const Json& j) {
    std::string shown = displayPath(relative);
    LoadContext ctx(shown, *this, registry_);
    if (!j.is_object()) ctx.expected("an object", j);
    const TypeInfo* type = nullptr;
    {
        LoadContext::Scope at(ctx, "type");
        // The conditional yields a copy, which the reference keeps alive. A missing type becomes
        // null and fails like one that is not a string.
        const Json& name = j.contains("type") ? j["type"] : Json();
        if (!name.is_string()) ctx.expected("a data asset type", name);
        type = registry_.find(name.get<std::string>());
        if (!type || !type->createAsset) ctx.fail("unknown data asset type");
    }
    std::shared_ptr<DataAsset> asset = type->createAsset();
    Json fields = j;
    fields.erase("type");
    type->readFields(type->assetObject(asset.get()), fields, ctx);
    // Set after the fields are read, but before loadDataAsset calls onLoaded, which can therefore
    // use it.
    asset->assetPath_ = std::string(relative);
    return asset;
}

SceneSpec Assets::loadScene(std::string_view relativeOrAbsolute) {
    SceneSpec scene;
    scene.file = displayPath(relativeOrAbsolute);
    UseRecord record(*this);
    // Noted once the record is open, so the scene's own file is listed even when it is missing or
    // cannot be parsed.
    noteUse(std::string(relativeOrAbsolute));
    // Declared after the record and so destroyed before it, while the set of files is still there
    // to copy.
    struct KeepFiles {  // also when the scene fails: its fix is in one of them
        Assets& assets;
        const UseRecord& record;
        ~KeepFiles() {
            assets.lastSceneFiles_.clear();
            for (const std::string& f : record.files()) assets.lastSceneFiles_.push_back(assets.fullPath(f));
        }
    } keep{*this, record};
    Json j = readJson(relativeOrAbsolute);
    LoadContext ctx(scene.file, *this, registry_);
    if (!j.is_object()) ctx.expected("a scene object", j);
    rejectUnknownKeys(j, kSceneKeys, ctx, "unknown scene key");
    LoadContext::Scope at(ctx, "entities");
    const Json& entities = j.contains("entities") ? j["entities"] : Json();
    if (!entities.is_array()) ctx.expected("an array of entities", entities);
    for (size_t i = 0; i < entities.size(); ++i) {
        LoadContext::Scope item(ctx, i);
        scene.roots.push_back(parseEntity(entities[i], ctx));
    }
    // Waits until all the roots are parsed, since a path may lead to a later root. The nullptr
    // scope makes the scene's own paths start at the roots.
    validate(scene.roots, nullptr, scene.file);
    return scene;
}

Entity& instantiate(World& world, const EntityTemplate& templ, Entity* parent) {
    return instantiate(world, templ, templ.root.position, templ.root.rotation, parent);
}

namespace {
Entity& build(World& world, const EntityTemplate& templ, TemplatePool& pool) {
    std::vector<EntitySpec> noRoots;
    // The empty list is not searched: the bottom scope is the template's root, so paths start
    // there.
    Builder builder(world, &noRoots);
    Entity& root = builder.build(templ.root, nullptr);
    ScopeStack scopes{&templ.root};
    builder.fill(templ.root, scopes);
    pool.adopt(world, templ, root);
    builder.applyEnabledFlags();
    return root;
}

// A reused entity's components are all enabled, as renewed; the template's
// disabled ones are switched off before any hook, as a build does.
Entity* reuse(World& world, const EntityTemplate& templ, TemplatePool& pool) {
    Entity* root = pool.reuse(world, templ);
    if (!root) return nullptr;
    // Going through the root's components is enough, as only templates without children are
    // pooled.
    for (size_t i = 0; i < templ.root.components.size(); ++i)
        if (!templ.root.components[i].enabled) root->components()[i]->setEnabled(false);
    return root;
}
}  // namespace

Entity& instantiate(World& world, const EntityTemplate& templ, Vec3 position, float rotation, Entity* parent) {
    TemplatePool& pool = world.instance<TemplatePool>();
    Entity* reused = reuse(world, templ, pool);
    Entity& root = reused ? *reused : build(world, templ, pool);
    // The parent comes first, so that attaching to it cannot disturb the position and rotation set
    // next. Activation comes last, so the creation hooks find the entity in its final place.
    if (parent) root.setParent(parent, false);
    root.setPosition(position);
    root.setRotation(rotation);
    WorldAccess::activateNew(world, root);
    return root;
}

void instantiateScene(World& world, const SceneSpec& scene) {
    Builder builder(world, &scene.roots);
    std::vector<Entity*> roots;
    // All the roots are built before one is filled, and all are filled before one is activated.
    // Fields can thus refer to entities under any root, and the hooks of the first root do not
    // meet half-filled components in the others.
    for (const EntitySpec& node : scene.roots) roots.push_back(&builder.build(node, nullptr));
    ScopeStack scopes{nullptr};
    for (const EntitySpec& node : scene.roots) builder.fill(node, scopes);
    builder.applyEnabledFlags();
    for (Entity* root : roots) WorldAccess::activateNew(world, *root);
}

}  // namespace engine
