#pragma once
// What a unit is doing, as a number. Only the creation of a unit writes it:
// the effective state comes from the movement flags and the two targets.
#include <cstdint>

namespace game {

enum class ObjStatus : int32_t {
    dead = 0,
    siege = 1,
    moving = 2,
    idle = 3,
    attacking = 4,
    moveAndAttack = 5,
    rotating = 6,
    moveAndRotate = 7,
    moveAndAttackAndRotate = 8,
    rotateAndAttack = 9,
};

}  // namespace game
