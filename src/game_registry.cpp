#include "game_registry.h"

#include "ai/register.h"
#include "battle/register.h"
#include "battle/register_hud.h"
#include "battle/register_manager.h"
#include "combat/register.h"
#include "effects/register.h"
#include "foundation/register.h"
#include "objectives/register.h"
#include "objectives/register_match.h"
#include "platform/builtin_components.h"
#include "progress/register.h"
#include "sound/register.h"
#include "units/register.h"
#include "units/register_controller.h"

namespace game {

void registerAll(engine::Registry& registry) {
    engine::registerEngineComponents(registry);
    registerFoundationComponents(registry);
    registerUnitsComponents(registry);
    registerSoundComponents(registry);
    registerCombatComponents(registry);
    registerControllerComponents(registry);
    registerBattleComponents(registry);
    registerHudComponents(registry);
    registerManagerComponents(registry);
    registerObjectivesComponents(registry);
    registerMatchComponents(registry);
    registerAiComponents(registry);
    registerProgressComponents(registry);
    registerEffectsComponents(registry);
}

}  // namespace game
