#include "battle/register_manager.h"

#include "battle/battle_manager.h"
#include "battle/heroes_pool.h"
#include "battle/units_init.h"
#include "platform/registry.h"

namespace game {

void registerManagerComponents(engine::Registry& registry) {
    registry.component<BattleManager>("BattleManager");
    registry.component<UnitsInit>("UnitsInit");
    registry.dataAsset<HeroesPool>("HeroesPool");
}

}  // namespace game
