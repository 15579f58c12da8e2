/*
 * Ties the classes of the progress components to the string names they are registered under, in
 * one call on the given registry. Two of them also get a start order, because other start hooks
 * depend on what they prepare: GameStatus at -100 goes first, heroesToChoose at -50 follows it,
 * and the remaining components keep the default order.
 */
#include "progress/register.h"

#include "engine/data/registry.h"
#include "progress/card_info_disply.h"
#include "progress/change_hero.h"
#include "progress/chosen_hero_card.h"
#include "progress/deleyed_start.h"
#include "progress/disabled_look.h"
#include "progress/game_status.h"
#include "progress/go_to_collection.h"
#include "progress/hero_card.h"
#include "progress/heroes_to_choose.h"
#include "progress/language_setting.h"
#include "progress/level_changer.h"
#include "progress/level_manager.h"
#include "progress/level_selection.h"
#include "progress/main_menu.h"
#include "progress/menu_message.h"
#include "progress/opening_scene.h"
#include "progress/panel_toggle.h"
#include "progress/pause_menu.h"
#include "progress/play_pressed.h"
#include "progress/reset_game_status.h"
#include "progress/slide_in.h"
#include "progress/tutorial_bookmark.h"
#include "progress/tap_guard.h"

namespace game {

void registerProgressComponents(engine::Registry& registry) {
    // Loads before every other start hook of its scene, which may read it.
    registry.component<GameStatus>("GameStatus").startOrder(-100);
    // Its start hook takes a reference to the GameStatus component, which its reset operations
    // then write to.
    registry.component<ResetGameStatus>("ResetGameStatus");
    registry.component<TutorialBookmark>("TutorialBookmark");
    registry.component<DeleyedStart>("DeleyedStart");
    registry.component<PauseMenu>("PauseMenu");

    registry.component<OpeningScene>("OpeningScene");
    registry.component<MainMenu>("MainMenu");
    registry.component<LevelSelection>("LevelSelection");
    registry.component<LevelManager>("LevelManager");
    registry.component<GoToCollection>("GoToCollection");
    registry.component<PlayPressed>("PlayPressed");
    registry.component<LevelChanger>("LevelChanger");
    registry.component<PanelToggle>("PanelToggle");
    registry.component<LanguageSetting>("LanguageSetting");
    // The start hook takes the entity's current position as the slide's end, so a start hook that
    // moves the same entity earlier would shift that end.
    registry.component<SlideIn>("SlideIn");
    // Works from its enable and disable hooks, so it needs no start order.
    registry.component<TapGuard>("TapGuard");
    registry.component<MenuMessage>("MenuMessage");
    registry.component<DisabledLook>("DisabledLook");

    // Puts the levels into the store before the cards read prices from it.
    registry.component<heroesToChoose>("heroesToChoose").startOrder(-50);
    registry.component<HeroCard>("HeroCard");
    registry.component<ChosenHeroCard>("ChosenHeroCard");
    registry.component<ChangeHero>("ChangeHero");
    registry.component<CardInfoDisply>("CardInfoDisply");
}

}  // namespace game
