/*
 * Finds a unit template by hero id without creating a unit. For each entry in turn, heroIdOf fills
 * a temporary HeroDataManage from the template's authored fields and asks its data for the id.
 * Entries that cannot give an id throw MissingReference, which getHeroById turns into one logged
 * error. Nothing is cached, so each lookup reads the entries again up to the match.
 */
#include "battle/heroes_pool.h"

#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "foundation/hero_data_manage.h"
#include "engine/data/assets.h"
#include "engine/data/entity_spec.h"
#include "engine/core/log.h"
#include "engine/data/registry.h"
#include "engine/core/world.h"
#include "units/hero_unit.h"

namespace game {

namespace {

// An entry of the pool without the parts that hold a hero id.
class MissingReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Compares the exact type, so a component of a derived type does not match.
const engine::ComponentSpec* componentOf(const engine::EntitySpec& root, const std::type_info& type) {
    for (const engine::ComponentSpec& c : root.components)
        if (c.type->type == type) return &c;
    return nullptr;
}

// The hero id a unit created from `templ` would report: the one of its hero
// data, since a template's controller has read none yet. Read from the
// template's authored layers, without creating the unit.
int heroIdOf(const engine::TemplateRef& templ) {
    if (!templ) throw MissingReference("the entry has no template");
    const engine::EntitySpec& root = templ.ptr->root;
    // The HeroUnit only has to be present; the id itself comes from the HeroDataManage below.
    if (!componentOf(root, typeid(HeroUnit)))
        throw MissingReference(fmt::format("'{}' ({}) has no HeroUnit", root.name, templ.ptr->file));
    const engine::ComponentSpec* manage = componentOf(root, typeid(HeroDataManage));
    if (!manage) throw MissingReference(fmt::format("'{}' ({}) has no HeroDataManage", root.name, templ.ptr->file));
    std::unique_ptr<engine::Component> probe = manage->type->createComponent();
    engine::Assets& assets = engine::World::current()->assets();
    // The layers are read in order into the same object, so a field given by two layers ends with
    // the later one's value.
    for (const engine::ComponentLayer& layer : manage->layers) {
        engine::LoadContext ctx(layer.file, assets, assets.registry());
        ctx.setPath(layer.path);
        manage->type->readFields(manage->type->componentObject(probe.get()), layer.fields, ctx);
    }
    // The cast relies on componentOf having matched exactly HeroDataManage.
    const auto& data = static_cast<HeroDataManage*>(probe.get())->GetData();
    if (!data) throw MissingReference(fmt::format("'{}' ({}) has no hero data", root.name, templ.ptr->file));
    return data->getHeroId();
}

}  // namespace

const engine::FieldTable<HeroesPool> HeroesPool::fields{engine::field("heroesPool", &HeroesPool::heroesPool)};

engine::TemplateRef HeroesPool::getHeroById(int id) const {
    // The try surrounds the whole loop, so the first bad entry ends the search. In a pool of id 3,
    // a bad entry and id 7, asking for 3 returns before the bad entry is read, while asking for 7
    // logs the error and gives none.
    try {
        for (const engine::TemplateRef& templ : heroesPool)
            if (heroIdOf(templ) == id) return templ;
    } catch (const MissingReference& e) {
        std::string names;
        // A missing template is written as "null", so the list has one line per entry, in pool
        // order.
        for (const engine::TemplateRef& templ : heroesPool) names += (templ ? templ.ptr->root.name : "null") + "\n";
        engine::logError(fmt::format("Error, Could not find Hero with the id: {}\n Heroes in the pool:\n{}\n Addition "
                                     "information:\n{}",
                                     id, names, e.what()));
    }
    return {};
}

}  // namespace game
