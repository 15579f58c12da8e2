#pragma once
// Which of the game status's sprites stands for a hero in the collection:
// its portrait, and its family icon on a card and on a deck slot (the two
// differ for some heroes).
#include "engine/data/field_values.h"

namespace game {

class GameStatus;

const engine::PictureRef& heroPortrait(const GameStatus& status, int heroId);
const engine::PictureRef& cardFamilyIcon(const GameStatus& status, int heroId);
const engine::PictureRef& slotFamilyIcon(const GameStatus& status, int heroId);

}  // namespace game
