/*
 * Defines an empty field table, so ChangeHero offers no fields by name.
 */
#include "progress/change_hero.h"

namespace game {

const engine::FieldTable<ChangeHero> ChangeHero::fields{};

}  // namespace game
