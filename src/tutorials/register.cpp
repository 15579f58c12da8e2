/*
 * Enters the tutorial component types in the engine's registry, each under a text name. The shared
 * base Tutorial has no entry of its own; step types built on it, such as Tutorial_Delay and
 * Tutorial_Kills, are entered instead.
 */
#include "tutorials/register.h"

#include "engine/data/registry.h"
#include "tutorials/hero_card_tutorial.h"
#include "tutorials/killd_all_in_tutorial.h"
#include "tutorials/first_play_hint.h"
#include "tutorials/level_finisher.h"
#include "tutorials/tutorial3.h"
#include "tutorials/tutorial3_part3_activator.h"
#include "tutorials/tutorial_attack.h"
#include "tutorials/tutorial_delay.h"
#include "tutorials/tutorial_kills.h"
#include "tutorials/tutorial_main_menu.h"
#include "tutorials/tutorial_manager.h"
#include "tutorials/tutorial_replay.h"
#include "tutorials/tutorial_score.h"
#include "tutorials/tutorial_skip.h"
#include "tutorials/tutorial_touch.h"
#include "tutorials/tutorial_trigger.h"

namespace game {

void registerTutorialsComponents(engine::Registry& registry) {
    // The names are plain strings, not derived from the types: renaming a class leaves its
    // registered name as it was, and data that uses the name depends on that string. Case counts
    // too, as in "killdAllInTutorial".
    registry.component<TutorialManager>("TutorialManager");
    registry.component<TutorialReplay>("TutorialReplay");
    registry.component<Tutorial_Delay>("Tutorial_Delay");
    registry.component<Tutorial_Touch>("Tutorial_Touch");
    registry.component<Tutorial_Trigger>("Tutorial_Trigger");
    registry.component<Tutorial_Attack>("Tutorial_Attack");
    registry.component<Tutorial_Kills>("Tutorial_Kills");
    registry.component<Tutorial_Score>("Tutorial_Score");
    registry.component<Tutorial3>("Tutorial3");
    registry.component<Tutorial3_Part3_Activator>("Tutorial3_Part3_Activator");
    registry.component<LevelFinisher>("LevelFinisher");
    registry.component<killdAllInTutorial>("killdAllInTutorial");
    registry.component<TutorialSkip>("TutorialSkip");
    registry.component<Tutorial_MainMenu>("Tutorial_MainMenu");
    // HeroCardTutorial declares no field table in its own class; whatever table it has comes from
    // HeroCard.
    registry.component<HeroCardTutorial>("HeroCardTutorial");
    registry.component<FirstPlayHint>("FirstPlayHint");
}

}  // namespace game
