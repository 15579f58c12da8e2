/*
 * Picks a hero's portrait and family icons from the pictures held by the game status. The results
 * are references into that status, so they must not outlive it.
 */
#include "progress/hero_pictures.h"

#include "engine/data/fields.h"
#include "progress/game_status.h"

namespace game {

const engine::PictureRef& heroPortrait(const GameStatus& status, int heroId) {
    switch (heroId) {
        case 0: return status.s1;
        case 1: return status.s2;
        case 2: return status.s3;
        case 3: return status.s4;
        case 4: return status.s5;
        // Hero 5 and all unknown ids share this picture.
        default: return status.s6;
    }
}

const engine::PictureRef& cardFamilyIcon(const GameStatus& status, int heroId) {
    switch (heroId) {
        case 1:
        case 4: return status.f2;
        // Hero 5 gets f1 here but f2 on a slot.
        default: return status.f1;
    }
}

// Hero 4 and the unknown ids differ from the card's icon here.
const engine::PictureRef& slotFamilyIcon(const GameStatus& status, int heroId) {
    switch (heroId) {
        case 0:
        case 2:
        case 3:
        case 4: return status.f1;
        default: return status.f2;
    }
}

}  // namespace game
