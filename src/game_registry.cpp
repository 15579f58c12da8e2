/*
 * Fills one registry with component types, the engine's first and then those of the game's
 * modules, module by module. The calls share nothing but that registry. A module's types get in
 * only through its call here, so a new module needs both its header and a line in registerAll.
 */
#include "game_registry.h"

#include "ai/register.h"
#include "battle/register.h"
#include "combat/register.h"
#include "effects/register.h"
#include "engine/presentation/engine_registration.h"
#include "foundation/register.h"
#include "hazards/register.h"
#include "objectives/register.h"
#include "progress/register.h"
#include "sound/register.h"
#include "tutorials/register.h"
#include "units/register.h"

namespace game {

void registerAll(engine::Registry& registry) {
    engine::registerEngineComponents(registry);
    registerFoundationComponents(registry);
    registerUnitsComponents(registry);
    registerSoundComponents(registry);
    registerCombatComponents(registry);
    registerBattleComponents(registry);
    registerObjectivesComponents(registry);
    registerAiComponents(registry);
    registerProgressComponents(registry);
    registerTutorialsComponents(registry);
    registerEffectsComponents(registry);
    registerHazardsComponents(registry);
}

}  // namespace game
