/*
 * Defines an empty field table, so no member is listed there.
 */
#include "progress/change_hero.h"

#include "engine/data/fields.h"
namespace game {

const engine::FieldTable<ChangeHero> ChangeHero::fields{};

}  // namespace game
