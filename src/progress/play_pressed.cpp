/*
 * Loads the scene "ChooseHeroes" when an authored control calls onPress; the component has no
 * authored fields of its own.
 */
#include "progress/play_pressed.h"

#include "engine/data/fields.h"
#include "engine/core/world.h"
#include "engine/data/scene_manager.h"

namespace game {

const engine::FieldTable<PlayPressed> PlayPressed::fields{
    engine::operation("onPress", &PlayPressed::onPress),
};

void PlayPressed::onPress() { world().scenes().load("ChooseHeroes"); }

}  // namespace game
