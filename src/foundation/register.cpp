/*
 * Registers the hero data asset and its component under the type names used in data files.
 */
#include "foundation/register.h"

#include "foundation/hero_data.h"
#include "foundation/hero_data_manage.h"
#include "engine/data/registry.h"

namespace game {

void registerFoundationComponents(engine::Registry& registry) {
    registry.dataAsset<HeroData>("HeroData");
    registry.component<HeroDataManage>("HeroDataManage");
}

}  // namespace game
