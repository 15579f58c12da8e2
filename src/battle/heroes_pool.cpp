#include "battle/heroes_pool.h"

#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "foundation/hero_data_manage.h"
#include "engine/data/fields.h"
#include "engine/data/template_query.h"
#include "engine/core/log.h"
#include "units/hero_unit.h"

namespace game {

namespace {

// An entry of the pool without the parts that hold a hero id.
class MissingReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The hero id a unit created from `templ` would report: the one of its hero
// data, since a template's controller has read none yet. Read from the
// template's authored layers, without creating the unit.
int heroIdOf(engine::Assets& assets, const engine::TemplateRef& templ) {
    if (!templ) throw MissingReference("the entry has no template");
    const engine::EntityTemplate& unit = *templ.ptr;
    if (!engine::rootHasComponent(unit, typeid(HeroUnit)))
        throw MissingReference(fmt::format("'{}' ({}) has no HeroUnit", engine::rootName(unit), engine::fileOf(unit)));
    std::unique_ptr<HeroDataManage> manage = engine::readRootComponent<HeroDataManage>(assets, unit);
    if (!manage) throw MissingReference(fmt::format("'{}' ({}) has no HeroDataManage", engine::rootName(unit), engine::fileOf(unit)));
    const auto& data = manage->GetData();
    if (!data) throw MissingReference(fmt::format("'{}' ({}) has no hero data", engine::rootName(unit), engine::fileOf(unit)));
    return data->getHeroId();
}

}  // namespace

const engine::FieldTable<HeroesPool> HeroesPool::fields{engine::field("heroesPool", &HeroesPool::heroesPool)};

engine::TemplateRef HeroesPool::getHeroById(int id, engine::Assets& assets) const {
    try {
        for (const engine::TemplateRef& templ : heroesPool)
            if (heroIdOf(assets, templ) == id) return templ;
    } catch (const MissingReference& e) {
        std::string names;
        for (const engine::TemplateRef& templ : heroesPool) names += (templ ? engine::rootName(*templ.ptr) : "null") + "\n";
        engine::logError(fmt::format("Error, Could not find Hero with the id: {}\n Heroes in the pool:\n{}\n Addition "
                                     "information:\n{}",
                                     id, names, e.what()));
    }
    return {};
}

}  // namespace game
