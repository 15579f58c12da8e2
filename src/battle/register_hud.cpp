/*
 * Registers the HUD's colour asset and its three components, under the same names that
 * registerBattleComponents gives them.
 */
#include "battle/register_hud.h"

#include "battle/hero_icon.h"
#include "battle/interaction_manager.h"
#include "battle/ui_data.h"
#include "battle/ui_manager.h"
#include "platform/registry.h"

namespace game {

void registerHudComponents(engine::Registry& registry) {
    registry.dataAsset<UIData>("UIData");
    registry.component<UIManager>("UIManager");
    registry.component<HeroIcon>("HeroIcon");
    registry.component<InteractionManager>("InteractionManager");
}

}  // namespace game
