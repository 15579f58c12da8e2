#pragma once
// The unit templates a battle can create, so that a deck's hero ids find
// their templates. Each template carries a HeroUnit and a HeroDataManage.
//
// File (assets/data/pools/HeroesPool.json):
//   {"type": "HeroesPool", "heroesPool": ["templates/units/heroes/Hero0.json", ...]}
#include <vector>

#include "engine/data/data_asset.h"
#include "engine/data/field_values.h"

namespace engine {
class Assets;
}
namespace game {

class HeroesPool : public engine::DataAsset {
public:
    // The first template, in list order, whose hero id is `id`; none without
    // a message when no template has it. An entry that is missing or lacks
    // the parts that hold the id gives none with one error listing the pool.
    // The templates' fields are read with `assets`, the asking world's.
    engine::TemplateRef getHeroById(int id, engine::Assets& assets) const;

    static const engine::FieldTable<HeroesPool> fields;

private:
    std::vector<engine::TemplateRef> heroesPool;
};

}  // namespace game
